// The printer's rules for barcode data: which bytes each symbology takes and what the symbol then
// encodes (check digits computed by the printer, Code 128 code set selections, start and stop
// characters, GS1 DataBar element strings).
#pragma once

#include <string>
#include <string_view>

#include "barcode_request.h"

namespace vwin::printer {

struct ContentResult {
  bool ok = false;
  std::string content;  // on success: what the symbol encodes
  std::string note;     // on success, a remark for the listing (a replaced check digit); else the error
};

ContentResult barcode_content(Symbology symbology, std::string_view data);

// The symbology of GS k 0..6 and 65..73; false for other system numbers.
bool general_symbology(int system, Symbology& symbology);
// The symbology of a GS1 DataBar kind 1..7 (GS s); false for other kinds.
bool databar_symbology(int kind, Symbology& symbology);

}  // namespace vwin::printer
