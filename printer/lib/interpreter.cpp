// Text, line feeds and the ESC and DLE commands. Where this family's own byte streams fix no meaning
// for a command, the printer follows the common command set of thermal receipt printers (ESC/POS).
#include <cstdio>
#include <cstring>

#include "interpreter_core.h"

namespace vwin::printer {
namespace {

// The control bytes that run dispatches on; any other byte below 0x20 is listed as unknown.
constexpr std::uint8_t kLF = 0x0A, kCR = 0x0D, kHT = 0x09, kFF = 0x0C, kDLE = 0x10, kESC = 0x1B, kFS = 0x1C, kGS = 0x1D;

// The end of a run of printable bytes (0x20 and above) starting at `from`, eight bytes at a time.
std::size_t printable_end(std::span<const std::uint8_t> bytes, std::size_t from) {
  std::size_t i = from;
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  // Tests eight bytes per step while a whole word remains, reading through memcpy so no aligned
  // pointer is needed. Bytes of 0x80 and above are masked out by ~word and count as printable.
  // Once the word test fires, or for the last few bytes, the byte loop finds the exact end.
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    if (((word - 0x20 * kOnes) & ~word & kHigh) != 0) break;  // some byte below 0x20
  }
  while (i < bytes.size() && bytes[i] >= 0x20) ++i;
  return i;
}

std::string quoted(std::span<const std::uint8_t> text) {
  // Shows at most 48 bytes. A 60-byte run shows its first 48, then ..." and "(60 characters)".
  constexpr std::size_t kShown = 48;
  std::string out = "text \"";
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) out += static_cast<char>(text[i]);
  out += text.size() > kShown ? "...\"" : "\"";
  return out + " (" + std::to_string(text.size()) + " characters)";
}

FontCell cell_of(FontId font) {
  // Any font other than A is drawn with font B's cell.
  return font == FontId::a ? kFontA : kFontB;
}

const char* align_name(Align align) {
  return align == Align::left ? "left" : align == Align::center ? "centred" : "right";
}

}  // namespace

PrintJob interpret(std::span<const std::uint8_t> job, LogoMemory& memory) {
  // A fresh Interpreter per job, so style and line state start at their defaults, while the logo
  // memory passed by reference carries over from one job to the next.
  return Interpreter(job, memory).run();
}

PrintJob Interpreter::run() {
  // Every handler must move pos_ forward, directly or through list or need, or this loop would not
  // end.
  while (pos_ < bytes_.size()) {
    const std::uint8_t b = at(0);
    // Every byte of 0x20 and above, including 0x7F and high bytes, is text.
    if (b >= 0x20) {
      text();
      continue;
    }
    switch (b) {
      case kLF:
        // LF does not go through list, so when the listing is full it is only counted, and pos_ is
        // advanced by hand below.
        if (!job_.listing.full()) {
          job_.listing.add(bytes_, pos_, 1, EntryKind::command, "LF: print the line and feed one line");
        } else {
          job_.listing.count_omitted(EntryKind::command);
        }
        ++pos_;
        print_line();
        break;
      case kCR:
        list(1, EntryKind::command, "CR: ignored (lines end with LF)");
        break;
      case kHT: {
        list(1, EntryKind::command, "HT: move to the next tab stop (every 8 characters)");
        const int cw = cell_of(style_.font).width * style_.width_scale;
        // Moves to the next multiple of eight cells, even from a position already on a stop. With
        // a 12-dot cell and line_width_ 36, `to` is (36 / 96 + 1) * 96 = 96, and 60 / 12 = 5
        // spaces are added. A stop beyond the print width is dropped.
        const int to = (line_width_ / (8 * cw) + 1) * 8 * cw;
        if (to <= kPrintWidth) {
          line_.push_back({style_, std::string(static_cast<std::size_t>((to - line_width_) / cw), ' ')});
          line_width_ = to;
        }
        break;
      }
      case 0x00:
        list(1, EntryKind::command, "NUL: ignored");
        break;
      case kFF:
        list(1, EntryKind::command, "FF: ignored in standard mode");
        break;
      case kDLE:
        dle();
        break;
      case kESC:
        esc();
        break;
      case kGS:
        gs();
        break;
      case kFS:
        fs();
        break;
      // An unknown control byte is skipped alone, so the bytes after it are read as a new command
      // or text.
      default: {
        char meaning[48];
        std::snprintf(meaning, sizeof meaning, "control byte %02X", b);
        list(1, EntryKind::unknown, meaning);
      }
    }
  }
  // Text without a closing LF is only noted in the listing; no operation is added for it.
  if (!line_.empty()) {
    job_.listing.add(bytes_, bytes_.size(), 0, EntryKind::command,
                     "end of job: the characters after the last LF stay in the line buffer, unprinted");
  }
  // Moves the result out, so each Interpreter runs once.
  return std::move(job_);
}

void Interpreter::list(std::size_t length, EntryKind kind, std::string meaning) {
  job_.listing.add(bytes_, pos_, length, kind, std::move(meaning));
  pos_ += length;
}

// `count` includes the command bytes themselves. On failure, the rest of the job is listed and
// consumed, which ends the run loop.
bool Interpreter::need(std::size_t count, std::string_view name) {
  if (remaining() >= count) return true;
  list(remaining(), EntryKind::malformed,
       std::string(name) + ": cut short, needs " + std::to_string(count) + " bytes, the job ended after " +
           std::to_string(remaining()));
  return false;
}

void Interpreter::unknown(std::size_t length, std::string_view prefix) {
  char meaning[64];
  // Shows the command's last byte in hex; snprintf cuts a longer message at 63 characters.
  std::snprintf(meaning, sizeof meaning, "%.*s command %02X (skipped)", static_cast<int>(prefix.size()), prefix.data(),
                at(length - 1));
  list(length, EntryKind::unknown, meaning);
}

void Interpreter::event(std::string line) {
  job_.events.push_back(std::move(line));
}

void Interpreter::text() {
  const std::size_t start = pos_;
  const std::size_t end = printable_end(bytes_, pos_);
  if (!job_.listing.full()) {
    job_.listing.add(bytes_, start, end - start, EntryKind::text, quoted(bytes_.subspan(start, end - start)));
  } else {
    job_.listing.count_omitted(EntryKind::text);
  }
  pos_ = end;
  // After the paper limit, text is still listed but no longer laid out.
  if (!job_.paper_limit_reached) put_characters(reinterpret_cast<const char*>(bytes_.data() + start), end - start);
}

// Adds characters to the line buffer; a full line is printed and the rest continues on the next.
void Interpreter::put_characters(const char* first, std::size_t count) {
  const FontCell cell = cell_of(style_.font);
  const int cw = cell.width * style_.width_scale;
  while (count > 0) {
    // The number of whole cells left on the line. When it is zero, the line is printed and the
    // same characters are retried on the next line.
    const auto fit = static_cast<std::size_t>((kPrintWidth - line_width_) / cw);
    if (fit == 0) {
      print_line();
      if (job_.paper_limit_reached) return;
      continue;
    }
    const std::size_t n = std::min(fit, count);
    // Consecutive characters in an unchanged style are merged into one run.
    if (!line_.empty() && line_.back().style == style_) {
      line_.back().bytes.append(first, n);
    } else {
      line_.push_back({style_, std::string(first, n)});
    }
    line_width_ += static_cast<int>(n) * cw;
    // The line height is that of the tallest cell placed on it.
    line_height_ = std::max(line_height_, cell.height * style_.height_scale);
    first += n;
    count -= n;
  }
}

void Interpreter::print_line() {
  if (line_.empty()) {
    feed(line_spacing_);
    return;
  }
  // The advance is the line spacing or the tallest character, whichever is larger, so
  // double-height text is not overlapped by the next line.
  LineOp op{std::move(line_), align_, std::max(line_spacing_, line_height_)};
  const int height = op.spacing;
  line_.clear();
  line_width_ = 0;
  line_height_ = 0;
  add_op(std::move(op), height);
}

void Interpreter::feed(int dots) {
  if (dots > 0) add_op(FeedOp{dots}, dots);
}

void Interpreter::add_op(PrintOp op, int height) {
  if (job_.paper_limit_reached) return;
  // The operation that would cross the limit is dropped along with every later one, and a
  // zero-length listing entry marks the spot. The message converts dots to millimetres with a
  // divisor of 7.
  if (paper_used_ + height > kMaxPaperLength) {
    job_.paper_limit_reached = true;
    job_.listing.add(bytes_, pos_, 0, EntryKind::command,
                     "the receipt picture ends here (" + std::to_string(kMaxPaperLength / 7) +
                         " mm of paper); the rest of the job is listed, not drawn");
    return;
  }
  paper_used_ += height;
  job_.ops.push_back(std::move(op));
}

void Interpreter::reset() {
  // Only style, layout and barcode settings are reset. The pending line is discarded unprinted,
  // while paper_used_, in_brackets_ and the job's output remain.
  style_ = {};
  align_ = Align::left;
  line_spacing_ = kDefaultLineSpacing;
  line_.clear();
  line_width_ = 0;
  line_height_ = 0;
  barcode_ = {};
  databar_kind_ = 1;
}

void Interpreter::esc_print_mode(std::uint8_t n) {
  // Bit 0 selects font B, bit 3 emphasis, bit 4 double height, bit 5 double width and bit 7
  // one-dot underline, so n = 0x38 gives font A, emphasised and double in both directions.
  style_.font = (n & 0x01) ? FontId::b : FontId::a;
  style_.bold = (n & 0x08) != 0;
  style_.height_scale = (n & 0x10) ? 2 : 1;
  style_.width_scale = (n & 0x20) ? 2 : 1;
  style_.underline = (n & 0x80) ? 1 : 0;
}

void Interpreter::esc() {
  if (!need(2, "ESC")) return;
  const std::uint8_t c = at(1);
  // Parameter counts here exclude the two command bytes.
  auto param = [&](std::size_t count, std::string_view name) { return need(2 + count, name); };
  // Only the lowest bit counts, so both 1 and the digit '1' (49) switch a setting on.
  auto flag = [](std::uint8_t n) { return (n & 1) != 0; };  // 0/48 off, 1/49 on
  switch (c) {
    case '@':
      reset();
      list(2, EntryKind::command, "ESC @: initialise the printer");
      return;
    case '!':
      if (!param(1, "ESC !")) return;
      esc_print_mode(at(2));
      list(3, EntryKind::command,
           std::string("ESC !: print mode: font ") + (style_.font == FontId::a ? "A" : "B") +
               (style_.bold ? ", emphasis" : "") + (style_.height_scale > 1 ? ", double height" : "") +
               (style_.width_scale > 1 ? ", double width" : "") + (style_.underline ? ", underline" : ""));
      return;
    case 'E':
    case 'G':
      if (!param(1, c == 'E' ? "ESC E" : "ESC G")) return;
      style_.bold = flag(at(2));
      list(3, EntryKind::command,
           std::string("ESC ") + static_cast<char>(c) + ": emphasis " + (style_.bold ? "on" : "off"));
      return;
    case '-':
      if (!param(1, "ESC -")) return;
      // Both 0 to 2 and '0' to '2' give 0 to 2 dots; 50 gives 2, and 3 gives 0.
      style_.underline = at(2) % 48 <= 2 ? at(2) % 48 : 0;
      list(3, EntryKind::command, "ESC -: underline " + std::to_string(style_.underline) + " dot(s)");
      return;
    case 'M':
      if (!param(1, "ESC M")) return;
      style_.font = flag(at(2)) ? FontId::b : FontId::a;
      list(3, EntryKind::command, std::string("ESC M: font ") + (style_.font == FontId::a ? "A" : "B"));
      return;
    case 'a':
      if (!param(1, "ESC a")) return;
      align_ = at(2) % 48 == 1 ? Align::center : at(2) % 48 == 2 ? Align::right : Align::left;
      list(3, EntryKind::command, std::string("ESC a: justification ") + align_name(align_));
      return;
    case '2':
      line_spacing_ = kDefaultLineSpacing;
      list(2, EntryKind::command, "ESC 2: default line spacing");
      return;
    case '3':
      if (!param(1, "ESC 3")) return;
      // Zero is allowed; print_line still advances by at least the line's height.
      line_spacing_ = at(2);
      list(3, EntryKind::command, "ESC 3: line spacing " + std::to_string(at(2)) + " dots");
      return;
    case 't':
      if (!param(1, "ESC t")) return;
      list(3, EntryKind::command, "ESC t: character code table " + std::to_string(at(2)) + " (drawn as code page 437)");
      return;
    case 'R':
      if (!param(1, "ESC R")) return;
      list(3, EntryKind::command, "ESC R: international character set " + std::to_string(at(2)));
      return;
    case ' ':
    case 'V':
    case '{':
      if (!param(1, "ESC")) return;
      list(3, EntryKind::command, std::string("ESC ") + static_cast<char>(c) + ": accepted, not drawn");
      return;
    case 'c':
      esc_c();
      return;
    default:
      // ESC commands not handled here go to esc_paper, and those it does not know are skipped as
      // two bytes.
      if (!esc_paper(c)) unknown(2, "ESC");
  }
}

// ESC d, ESC J (feeding), ESC p (drawer), ESC B (buzzer), ESC i and ESC m (cuts); false for others.
bool Interpreter::esc_paper(std::uint8_t c) {
  auto param = [&](std::size_t count, std::string_view name) { return need(2 + count, name); };
  switch (c) {
    case 'd': {
      // Returns true even when cut short, because need has already listed and consumed the bytes.
      if (!param(1, "ESC d")) return true;
      const int lines = at(2);
      list(3, EntryKind::command, "ESC d: print and feed " + std::to_string(lines) + " lines");
      print_line();
      // The printed line's own advance counts as the first line, so ESC d 3 after text adds two
      // more line spacings.
      feed(std::max(0, lines - 1) * line_spacing_);
      return true;
    }
    case 'J': {
      if (!param(1, "ESC J")) return true;
      const int dots = at(2);
      list(3, EntryKind::command, "ESC J: print and feed " + std::to_string(dots) + " dots");
      if (!line_.empty()) {
        LineOp op{std::move(line_), align_, dots};
        // The advance is exactly n dots, but never less than the line's tallest character.
        const int height = std::max(dots, line_height_);
        op.spacing = height;
        line_.clear();
        line_width_ = 0;
        line_height_ = 0;
        add_op(std::move(op), height);
      } else {
        feed(dots);
      }
      return true;
    }
    case 'p': {
      if (!param(3, "ESC p")) return true;
      // Parameter 0 or '0' selects pin 2, and anything else pin 5. The on and off times are the
      // parameters times 2 ms.
      const int pin = at(2) % 48 == 0 ? 2 : 5;
      const std::string line = "drawer kick: connector pin " + std::to_string(pin) + ", on " +
                               std::to_string(at(3) * 2) + " ms, off " + std::to_string(at(4) * 2) + " ms";
      event(line);
      list(5, EntryKind::command, "ESC p: " + line);
      return true;
    }
    case 'B': {  // the buzzer of receipt printers of this kind: n beeps of t x 50 ms
      if (!param(2, "ESC B")) return true;
      const std::string line = "buzzer: " + std::to_string(at(2)) + " beep(s) of " + std::to_string(at(3) * 50) + " ms";
      event(line);
      list(4, EntryKind::command, "ESC B: " + line);
      return true;
    }
    case 'i':
    case 'm': {
      const CutKind kind = c == 'i' ? CutKind::full : CutKind::partial;
      // The pending line is printed before the cut.
      print_line();
      event(kind == CutKind::full ? "cut: full" : "cut: partial");
      list(2, EntryKind::command, kind == CutKind::full ? "ESC i: full cut" : "ESC m: partial cut");
      // A cut has zero height, so it uses no paper toward the limit.
      add_op(CutOp{kind, kCutterDistance}, 0);
      return true;
    }
    default:
      return false;
  }
}

// ESC c ; 1 and ESC c ; 0 open and close this family's download brackets around logo definitions and
// the self-test; ESC c 3/4/5 n are the paper sensor settings of the common command set.
void Interpreter::esc_c() {
  if (!need(3, "ESC c")) return;
  const std::uint8_t c = at(2);
  if (c == ';') {
    if (!need(4, "ESC c ;")) return;
    // Only 1 opens the brackets; any other value closes them.
    const bool open = at(3) == 1;
    std::string meaning = open ? "ESC c ; 1: opening bracket (download and maintenance commands follow)"
                               : "ESC c ; " + std::to_string(at(3)) + ": closing bracket";
    if (!open && !in_brackets_) meaning += " without an opening bracket";
    in_brackets_ = open;
    list(4, EntryKind::command, std::move(meaning));
    return;
  }
  // ESC c 3, 4 and 5 take one parameter and are only listed.
  if (c >= '3' && c <= '5') {
    if (!need(4, "ESC c")) return;
    list(4, EntryKind::command, std::string("ESC c ") + static_cast<char>(c) + ": paper sensor setting");
    return;
  }
  unknown(3, "ESC c");
}

void Interpreter::dle() {
  if (!need(2, "DLE")) return;
  const std::uint8_t c = at(1);
  if (c == 0x04 || c == 0x05) {  // real-time status request and request to recover
    if (!need(3, "DLE")) return;
    list(
        3, EntryKind::command,
        c == 0x04 ? "DLE EOT: real-time status request (no reply: the port is one-way)" : "DLE ENQ: real-time request");
    return;
  }
  if (c == 0x14) {
    if (!need(5, "DLE DC4")) return;
    // Function 1 kicks the drawer: m = 0 selects pin 2 and anything else pin 5, and the pulse
    // lasts t times 100 ms. Other functions are only listed.
    if (at(2) == 1) {
      const std::string line = "drawer kick: connector pin " + std::to_string(at(3) == 0 ? 2 : 5) + ", " +
                               std::to_string(at(4) * 100) + " ms";
      event(line);
      list(5, EntryKind::command, "DLE DC4: real-time " + line);
    } else {
      list(5, EntryKind::command, "DLE DC4: real-time request " + std::to_string(at(2)));
    }
    return;
  }
  // An unknown DLE command is skipped as two bytes.
  unknown(2, "DLE");
}

}  // namespace vwin::printer
