// GS commands: character size, reverse printing, the cut, barcode settings and symbols, the test print.
// GS s (GS1 DataBar settings), GS p and GS q (PDF417, MaxiCode), GS o (QR Code) and GS k 10..13 are this
// family's own; the rest follow the common command set of thermal receipt printers.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "barcode_rules.h"
#include "interpreter_core.h"

namespace vwin::printer {
namespace {

// Quotes at most 60 bytes of barcode data for the listing: printable ASCII stays as it is, every
// other byte becomes \xNN, and cut data ends in ... inside the quotes; e.g. bytes 41 42 0D give
// "AB\x0D".
std::string shown(std::string_view data) {
  constexpr std::size_t kShown = 60;
  std::string out = "\"";
  for (std::size_t i = 0; i < data.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out + (data.size() > kShown ? "...\"" : "\"");
}

// Estimated paper a symbol takes, for the receipt's length limit only.
int estimated_height(const BarcodeRequest& request) {
  // The 2D symbols get a fixed 400 dots; linear ones get the bar height plus room for two lines of
  // font A, whether or not HRI is printed.
  switch (request.symbology) {
    case Symbology::pdf417:
    case Symbology::qr:
    case Symbology::maxicode:
      return 400;
    default:
      return request.height + 2 * kFontA.height;
  }
}

}  // namespace

void Interpreter::gs() {
  if (!need(2, "GS")) return;
  const std::uint8_t c = at(1);
  // param(count, name) checks for the two command bytes plus count parameter bytes.
  auto param = [&](std::size_t count, std::string_view name) { return need(2 + count, name); };
  switch (c) {
    case '!': {
      if (!param(1, "GS !")) return;
      // Bits 4..6 give the width and bits 0..2 the height, each plus 1; bits 3 and 7 are ignored.
      // E.g. 0x11 gives 2 x 2 and 0x70 gives 8 x 1.
      style_.width_scale = (at(2) >> 4 & 7) + 1;
      style_.height_scale = (at(2) & 7) + 1;
      list(3, EntryKind::command,
           "GS !: character size " + std::to_string(style_.width_scale) + " x " + std::to_string(style_.height_scale));
      return;
    }
    case 'B':
      if (!param(1, "GS B")) return;
      // Only bit 0 counts, so 1 and '1' (49) turn it on and 2 turns it off.
      style_.reverse = (at(2) & 1) != 0;
      list(3, EntryKind::command, std::string("GS B: reverse printing ") + (style_.reverse ? "on" : "off"));
      return;
    case 'V':
      gs_cut();
      return;
    case 'f':
      if (!param(1, "GS f")) return;
      barcode_.hri_font = (at(2) & 1) ? FontId::b : FontId::a;
      list(3, EntryKind::command, std::string("GS f: HRI font ") + (barcode_.hri_font == FontId::a ? "A" : "B"));
      return;
    case 'H': {
      if (!param(1, "GS H")) return;
      static constexpr const char* kNames[] = {"not printed", "above", "below", "above and below"};
      // The modulo-48 rule accepts 0..3 and '0'..'3'; any other value becomes 0, which also keeps
      // the kNames index in range.
      const int n = at(2) % 48 <= 3 ? at(2) % 48 : 0;
      barcode_.hri = static_cast<HriPosition>(n);
      list(3, EntryKind::command, std::string("GS H: HRI ") + kNames[n]);
      return;
    }
    case 'w':
      if (!param(1, "GS w")) return;
      // An out-of-range width leaves the previous one in place.
      if (at(2) >= 1 && at(2) <= 6) {
        barcode_.module_width = at(2);
        list(3, EntryKind::command, "GS w: module width " + std::to_string(at(2)) + " dots");
      } else {
        list(3, EntryKind::malformed, "GS w: module width " + std::to_string(at(2)) + " outside 1..6, ignored");
      }
      return;
    case 'h':
      if (!param(1, "GS h")) return;
      if (at(2) >= 1) {
        barcode_.height = at(2);
        list(3, EntryKind::command, "GS h: bar height " + std::to_string(at(2)) + " dots");
      } else {
        list(3, EntryKind::malformed, "GS h: bar height 0, ignored");
      }
      return;
    case 'k':
      gs_barcode();
      return;
    case '(':
      gs_paren();
      return;
    default:
      // Letters not handled above go to gs_symbol_settings; only when it also declines is the
      // command listed as unknown.
      if (!gs_symbol_settings(c)) unknown(2, "GS");
  }
}

// GS s (GS1 DataBar), GS p and GS q (PDF417 and MaxiCode), GS o (QR Code); false for other commands.
bool Interpreter::gs_symbol_settings(std::uint8_t c) {
  auto param = [&](std::size_t count, std::string_view name) { return need(2 + count, name); };
  switch (c) {
    case 's': {
      // Returns true even when the job is too short, so gs does not report the same command again
      // as unknown.
      if (!param(8, "GS s")) return true;
      // The kind is stored even when unknown; GS k 13 looks it up again when printing.
      databar_kind_ = at(2);
      auto& d = barcode_.databar;
      // Each value is forced into range instead of refused: element width 1..6, heights and
      // separator at least 1, segments at least 2, HRI 1..4 with 1 otherwise, AI bit 0 only.
      d.element_width = std::clamp<int>(at(3), 1, 6);
      d.row_height = std::max<int>(at(4), 1);
      d.two_d_row_height = std::max<int>(at(5), 1);
      d.separator_height = std::max<int>(at(6), 1);
      d.segments = std::max<int>(at(7), 2);
      d.hri = at(8) >= 1 && at(8) <= 4 ? at(8) : 1;
      d.ai = at(9) & 1;
      Symbology kind_symbology;
      const bool known = databar_symbology(databar_kind_, kind_symbology);
      list(10, known ? EntryKind::command : EntryKind::malformed,
           std::string("GS s: GS1 DataBar settings: ") +
               (known ? symbology_name(kind_symbology) : ("unknown kind " + std::to_string(databar_kind_)).c_str()) +
               ", element width " + std::to_string(d.element_width) + ", row height " + std::to_string(d.row_height) +
               ", 2D row height " + std::to_string(d.two_d_row_height) + ", separator " +
               std::to_string(d.separator_height) + ", segments " + std::to_string(d.segments) + ", HRI " +
               std::to_string(d.hri) + ", AI " + std::to_string(d.ai));
      return true;
    }
    case 'p': {
      if (!param(6, "GS p")) return true;
      auto& p = barcode_.pdf417;
      // The option bytes at(2) and at(3) are only listed; rows and columns are kept as sent, while
      // the module sizes are clamped to 1..7 and 1..25 dots.
      p.rows = at(4);
      p.columns = at(5);
      p.module_width = std::clamp<int>(at(6), 1, 7);
      p.module_height = std::clamp<int>(at(7), 1, 25);
      list(8, EntryKind::command,
           "GS p: PDF417 settings: options " + std::to_string(at(2)) + " " + std::to_string(at(3)) + ", rows " +
               std::to_string(p.rows) + ", columns " + std::to_string(p.columns) + ", module " +
               std::to_string(p.module_width) + " x " + std::to_string(p.module_height) + " dots");
      return true;
    }
    case 'q':
      if (!param(1, "GS q")) return true;
      // One byte sets two things: the PDF417 level, capped at 8, and the MaxiCode mode, 2..6 or
      // else 4. E.g. 3 gives level 3 and mode 3; 9 gives level 8 and mode 4.
      barcode_.pdf417.error_level = std::min<int>(at(2), 8);
      barcode_.maxicode_mode = at(2) >= 2 && at(2) <= 6 ? at(2) : 4;
      list(3, EntryKind::command,
           "GS q: PDF417 error correction level " + std::to_string(barcode_.pdf417.error_level) + ", MaxiCode mode " +
               std::to_string(barcode_.maxicode_mode));
      return true;
    case 'o': {
      if (!param(4, "GS o")) return true;
      auto& q = barcode_.qr;
      // at(2) is not used; the module is clamped to 1..24 dots, the language takes bit 0, and any
      // model byte other than 1 selects model 2.
      q.module_width = std::clamp<int>(at(3), 1, 24);
      q.language = at(4) & 1;
      q.model = at(5) == 1 ? 1 : 2;
      list(6, EntryKind::command,
           "GS o: QR Code settings: module " + std::to_string(q.module_width) + " dots, " +
               (q.language ? "Japanese" : "Chinese") + " language mode, model " + std::to_string(at(5)));
      return true;
    }
    default:
      return false;
  }
}

void Interpreter::gs_cut() {
  if (!need(3, "GS V")) return;
  const std::uint8_t m = at(2);
  // m 0/48 is a full and 1/49 a partial cut without feeding; 65 and 66 are the full and partial
  // cuts with a feed byte n after m.
  const bool with_feed = m == 65 || m == 66;
  if (!with_feed && m != 0 && m != 1 && m != 48 && m != 49) {
    // Any other m is listed as unknown over the three bytes GS V m.
    unknown(3, "GS V");
    return;
  }
  if (with_feed && !need(4, "GS V")) return;
  const CutKind kind = (m == 1 || m == 49 || m == 66) ? CutKind::partial : CutKind::full;
  const std::string name = kind == CutKind::full ? "full" : "partial";
  print_line();
  if (with_feed) {
    const int n = at(3);
    list(4, EntryKind::command,
         "GS V: feed to the cutting position and " + std::to_string(n) + " dots more, then " + name + " cut");
    // Feeds the cutter distance plus n, e.g. n = 10 feeds kCutterDistance + 10 dots, so the last
    // printed line passes the knife.
    feed(kCutterDistance + n);
    event("cut: " + name + " (fed to the cutting position + " + std::to_string(n) + " dots)");
  } else {
    list(3, EntryKind::command, "GS V: " + name + " cut at the knife, without feeding");
    event("cut: " + name);
  }
  // Both forms record the cut kCutterDistance dots above the print position.
  add_op(CutOp{kind, kCutterDistance}, 0);
}

void Interpreter::gs_barcode() {
  if (!need(3, "GS k")) return;
  const int m = at(2);
  // A copy of the current settings, so the QR error level taken from the data below changes only
  // this symbol.
  BarcodeRequest request = barcode_;
  const auto* base = reinterpret_cast<const char*>(bytes_.data());
  if (m >= 65 && m <= 73) {  // length form: GS k m n d1..dn
    if (!need(4, "GS k")) return;
    const std::size_t n = at(3);
    general_symbology(m, request.symbology);
    // n is one byte, so the length form carries at most 255 data bytes.
    if (remaining() < 4 + n) {
      list(remaining(), EntryKind::malformed,
           std::string("GS k: ") + symbology_name(request.symbology) + " data claims " + std::to_string(n) +
               " bytes, the job ended after " + std::to_string(remaining() - 4) + "; nothing printed");
      return;
    }
    if (n == 0) {
      list(4, EntryKind::command,
           std::string("GS k: ") + symbology_name(request.symbology) + " with no data, nothing printed");
      return;
    }
    print_barcode(request, 4 + n, {base + pos_ + 4, n}, "length form");
    return;
  }
  // NUL-terminated forms: GS k m d1..dk NUL.
  const bool general = general_symbology(m, request.symbology);
  if (!general) {
    if (m == 10) {
      request.symbology = Symbology::pdf417;
    } else if (m == 11) {
      request.symbology = Symbology::qr;
    } else if (m == 12) {
      request.symbology = Symbology::maxicode;
    } else if (m != 13 || !databar_symbology(databar_kind_, request.symbology)) {
      // An unknown system is listed over only the three bytes GS k m, so its data bytes are
      // interpreted next.
      list(3, EntryKind::malformed,
           m == 13
               ? "GS k 13: GS1 DataBar of unknown kind " + std::to_string(databar_kind_) + " (GS s), nothing printed"
               : "GS k: unknown barcode system " + std::to_string(m));
      return;
    }
  }
  const auto* start = bytes_.data() + pos_ + 3;
  // The data runs to the first NUL anywhere in the rest of the job; without one the whole rest is
  // consumed.
  const auto* nul = static_cast<const std::uint8_t*>(std::memchr(start, 0, remaining() - 3));
  if (!nul) {
    list(remaining(), EntryKind::malformed,
         std::string("GS k: ") + symbology_name(request.symbology) +
             " data has no NUL terminator before the job ended; nothing printed");
    return;
  }
  std::string_view data(reinterpret_cast<const char*>(start), static_cast<std::size_t>(nul - start));
  std::string form = "NUL-terminated form";
  if (request.symbology == Symbology::qr && data.size() >= 3 && std::strchr("LMQH", data[0]) && data[0] != 0) {
    // QR data starts with the error correction letter, the input mode ('A' automatic, or 'M' and a mode
    // letter) and a comma.
    const std::size_t comma = data[1] == 'M' ? 3 : 2;
    if (data.size() > comma && data[comma] == ',') {
      request.qr.error_level = data[0];
      form += std::string(", error correction ") + data[0];
      data.remove_prefix(comma + 1);
    }
  }
  // prefix counts the bytes removed above, so the entry spans 3 command bytes, the prefix, the
  // data and the NUL: "MA,hello" gives 3 + 3 + 5 + 1 = 12.
  const auto prefix = static_cast<std::size_t>(data.data() - reinterpret_cast<const char*>(start));
  print_barcode(request, 3 + prefix + data.size() + 1, data, form);
}

// barcode_content decides whether the data is valid for the symbology; a refusal is listed over
// the whole command and adds no operation.
void Interpreter::print_barcode(BarcodeRequest request, std::size_t length, std::string_view data,
                                std::string_view form) {
  ContentResult content = barcode_content(request.symbology, data);
  if (!content.ok) {
    list(length, EntryKind::malformed,
         std::string("GS k: ") + symbology_name(request.symbology) + " " + shown(data) + " refused: " + content.note +
             "; nothing printed");
    return;
  }
  request.content = std::move(content.content);
  std::string meaning = std::string("GS k: print ") + symbology_name(request.symbology) + " " + shown(data) + " (" +
                        std::string(form) + ")";
  if (!content.note.empty()) meaning += "; " + content.note;
  list(length, EntryKind::command, std::move(meaning));
  print_line();
  const int height = estimated_height(request);
  add_op(BarcodeOp{std::move(request), align_}, height);
}

// GS ( fn pL pH ...: functions with a length. GS ( A is the test print; the self-test of this family is
// GS ( A 02 00 00 02.
void Interpreter::gs_paren() {
  if (!need(5, "GS (")) return;
  const std::uint8_t fn = at(2);
  // pL and pH form a little-endian length: 02 00 gives 2, 00 01 gives 256.
  const std::size_t length = at(3) | static_cast<std::size_t>(at(4)) << 8;
  // A claim past the job's end consumes the rest of it.
  if (remaining() < 5 + length) {
    list(remaining(), EntryKind::malformed,
         std::string("GS ( ") + static_cast<char>(fn) + ": claims " + std::to_string(length) +
             " parameter bytes, the job ended after " + std::to_string(remaining() - 5));
    return;
  }
  if (fn == 'A' && length == 2) {
    // The two parameter bytes are at(5) and at(6); only the second is read, modulo 48, so 2 and
    // '2' both ask for the self-test, and 3 also prints the self-test page.
    const int m = at(6) % 48;
    if (m == 2 || m == 3) {
      list(7, EntryKind::command,
           m == 2 ? "GS ( A: test print: self-test page" : "GS ( A: test print: rolling pattern");
      self_test();
      return;
    }
    list(7, EntryKind::command,
         "GS ( A: test print " + std::to_string(at(6)) + ": hexadecimal dump mode, not emulated");
    return;
  }
  char meaning[80];
  // A function byte outside printable ASCII shows as '?'; the entry skips all 5 + length bytes.
  std::snprintf(meaning, sizeof meaning, "GS ( %c: function with %zu parameter bytes, not emulated (skipped)",
                fn >= 0x20 && fn < 0x7F ? fn : '?', length);
  list(5 + length, EntryKind::unknown, meaning);
}

}  // namespace vwin::printer
