// What the interpreter makes of a job: the operations to draw on paper, in order, the side events
// (drawer, buzzer, cut) and the listing; the renderer turns the operations into a receipt picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "barcode_request.h"
#include "listing.h"
#include "logo.h"

namespace vwin::printer {

enum class Align { left, center, right };

struct TextStyle {
  FontId font = FontId::a;
  bool bold = false;
  int underline = 0;  // dots: 0, 1 or 2
  int width_scale = 1;
  int height_scale = 1;
  bool reverse = false;
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  TextStyle style;
  std::string bytes;  // characters of the code page in use (437)
};

// One printed line of text (a line feed, or a full line wrapping).
struct LineOp {
  std::vector<TextRun> runs;
  Align align = Align::left;
  int spacing = 0;  // the line's advance in dots
};

struct FeedOp {
  int dots = 0;
};

struct BarcodeOp {
  BarcodeRequest request;
  Align align = Align::left;
};

struct LogoOp {
  std::shared_ptr<const Logo> logo;
  int number = 0;
  int width_scale = 1;
  int height_scale = 1;
  Align align = Align::left;
};

enum class CutKind { full, partial };

// The cut lies `above` dots above the print position: the knife sits that far above the head, so a cut
// without feeding first goes through the last lines printed.
struct CutOp {
  CutKind kind = CutKind::full;
  int above = 0;
};

using PrintOp = std::variant<LineOp, FeedOp, BarcodeOp, LogoOp, CutOp>;

struct PrintJob {
  std::vector<PrintOp> ops;
  std::vector<std::string> events;  // drawer, buzzer and cut events, one line each
  Listing listing;
  bool logos_changed = false;
  bool paper_limit_reached = false;  // the rest of the job was interpreted but not put on paper
};

}  // namespace vwin::printer
