// The forms the spooler has from the start, with the names and sizes of the platform's paper sizes.
#include "spooler/forms.h"

namespace vwin::spooler {
namespace {

// Sizes are in thousandths of a millimetre, so A4's 210000 by 297000 is 210 mm by 297 mm, and
// Letter's 215900 is 8.5 inches at 25.4 mm each.
FormRecord sheet(const char16_t* name, LONG width, LONG height) {
  // The four values 0, 0, width and height span the whole sheet from its corner, so no form gets a
  // margin.
  return {name, FORM_BUILTIN, {width, height}, {0, 0, width, height}};
}

}  // namespace

const std::vector<FormRecord>& builtin_forms() {
  // Built once on the first call and shared by reference; the order is the table's, some names
  // share a size (Letter, Letter Small and Note), and a few forms are wider than tall (Ledger,
  // 15x11).
  static const std::vector<FormRecord> forms = {
      sheet(u"Letter", 215900, 279400),
      sheet(u"Letter Small", 215900, 279400),
      sheet(u"Tabloid", 279400, 431800),
      sheet(u"Ledger", 431800, 279400),
      sheet(u"Legal", 215900, 355600),
      sheet(u"Statement", 139700, 215900),
      sheet(u"Executive", 184150, 266700),
      sheet(u"A3", 297000, 420000),
      sheet(u"A4", 210000, 297000),
      sheet(u"A4 Small", 210000, 297000),
      sheet(u"A5", 148000, 210000),
      sheet(u"B4 (JIS)", 257000, 364000),
      sheet(u"B5 (JIS)", 182000, 257000),
      sheet(u"Folio", 215900, 330200),
      sheet(u"Quarto", 215000, 275000),
      sheet(u"10x14", 254000, 355600),
      sheet(u"11x17", 279400, 431800),
      sheet(u"Note", 215900, 279400),
      sheet(u"Envelope #9", 98425, 225425),
      sheet(u"Envelope #10", 104775, 241300),
      sheet(u"Envelope #11", 114300, 263525),
      sheet(u"Envelope #12", 120650, 279400),
      sheet(u"Envelope #14", 127000, 292100),
      sheet(u"C size sheet", 431800, 558800),
      sheet(u"D size sheet", 558800, 863600),
      sheet(u"E size sheet", 863600, 1117600),
      sheet(u"Envelope DL", 110000, 220000),
      sheet(u"Envelope C5", 162000, 229000),
      sheet(u"Envelope C3", 324000, 458000),
      sheet(u"Envelope C4", 229000, 324000),
      sheet(u"Envelope C6", 114000, 162000),
      sheet(u"Envelope C65", 114000, 229000),
      sheet(u"Envelope B4", 250000, 353000),
      sheet(u"Envelope B5", 176000, 250000),
      sheet(u"Envelope B6", 176000, 125000),
      sheet(u"Envelope", 110000, 230000),
      sheet(u"Envelope Monarch", 98425, 190500),
      sheet(u"6 3/4 Envelope", 92075, 165100),
      sheet(u"US Std Fanfold", 377825, 279400),
      sheet(u"German Std Fanfold", 215900, 304800),
      sheet(u"German Legal Fanfold", 215900, 330200),
      sheet(u"B4 (ISO)", 250000, 353000),
      sheet(u"Japanese Postcard", 100000, 148000),
      sheet(u"9x11", 228600, 279400),
      sheet(u"10x11", 254000, 279400),
      sheet(u"15x11", 381000, 279400),
      sheet(u"Envelope Invite", 220000, 220000),
      sheet(u"A6", 105000, 148000),
  };
  // The list is a function-level static, so the reference stays valid for the rest of the program.
  return forms;
}

}  // namespace vwin::spooler
