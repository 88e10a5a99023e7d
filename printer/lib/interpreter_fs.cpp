// FS commands: defining and printing NV logos (FS q monochrome, FS r this family's gray logos, FS p),
// the double-byte character mode switches, and the self-test page that GS ( A asks for.
#include <cstdio>

#include "barcode_rules.h"
#include "interpreter_core.h"

namespace vwin::printer {
namespace {

std::string size_text(const Logo& logo) {
  return std::to_string(logo.width) + " x " + std::to_string(logo.height) + " dots";
}

}  // namespace

// Dispatches on the byte after FS: q and r both go to define_logos and differ only in the logo
// kind, p prints a stored logo, and & and . are listed as two-byte commands that change no
// interpreter state here.
void Interpreter::fs() {
  if (!need(2, "FS")) return;
  switch (at(1)) {
    case 'q':
      define_logos(LogoKind::mono);
      return;
    case 'r':
      define_logos(LogoKind::gray);
      return;
    case 'p':
      print_logo();
      return;
    case '&':
      list(2, EntryKind::command, "FS &: double-byte character mode on");
      return;
    case '.':
      list(2, EntryKind::command, "FS .: double-byte character mode off");
      return;
    default:
      unknown(2, "FS");
  }
}

// FS q n / FS r n: define n logos, replacing every stored one. The memory changes only when all n logos
// arrived complete and fit; otherwise it keeps what it had.
void Interpreter::define_logos(LogoKind kind) {
  const char* name = kind == LogoKind::mono ? "FS q" : "FS r";
  const char* kind_name = kind == LogoKind::mono ? "monochrome" : "gray";
  if (!need(3, name)) return;
  const int n = at(2);
  // The bracket state only changes the listing text; the definition goes ahead inside or outside
  // the download brackets.
  const std::string where = in_brackets_ ? "" : " (outside the download brackets)";
  // FS q 0 takes three bytes and empties the memory at once, so it never reaches the per-logo
  // checks below.
  if (n == 0) {
    list(3, EntryKind::command, std::string(name) + " 0: clear the NV logo memory" + where);
    memory_.replace_all({});
    job_.logos_changed = true;
    return;
  }
  list(3, EntryKind::command,
       std::string(name) + ": define " + std::to_string(n) + " " + kind_name + " NV logo(s), replacing those stored" +
           where);
  // A mono header is the two 16-bit sizes; a gray header puts the bytes 01 00 before them, so h
  // below is 0 for mono and 2 for gray.
  const std::size_t header = kind == LogoKind::mono ? 4 : 6;
  std::vector<std::shared_ptr<const Logo>> logos;
  std::uint64_t total = 0;
  // Inside the loop at(0) is the first header byte of logo i, so each list call has to move the
  // position past the bytes it covers.
  for (int i = 1; i <= n; ++i) {
    const std::string logo_name = std::string(name) + " logo " + std::to_string(i) + " of " + std::to_string(n);
    const std::string unchanged = "; the NV memory keeps its previous logos";
    if (remaining() < header) {
      list(remaining(), EntryKind::malformed, logo_name + ": header cut short by the end of the job" + unchanged);
      return;
    }
    const std::size_t h = header - 4;  // the gray header starts with the two bytes 01 00
    if (kind == LogoKind::gray && (at(0) != 1 || at(1) != 0)) {
      list(header, EntryKind::malformed, logo_name + ": gray logo header does not start with 01 00" + unchanged);
      return;
    }
    // Sizes are little-endian: mono header bytes 10 00 03 00 give a = 16 and b = 3, so 16 * 3 * 8
    // = 384 data bytes.
    const auto a = static_cast<std::uint16_t>(at(h) | at(h + 1) << 8);
    const auto b = static_cast<std::uint16_t>(at(h + 2) | at(h + 3) << 8);
    const std::uint64_t size = logo_data_size(kind, a, b);
    const std::string claim = std::to_string(a) + " x " + std::to_string(b) + " (" + std::to_string(size) + " bytes)";
    // A zero in either size gives a zero size, which is refused rather than stored.
    if (size == 0) {
      list(header, EntryKind::malformed, logo_name + ": empty size " + claim + unchanged);
      return;
    }
    // The limit applies to the running total of all logos in this command, not to each logo alone;
    // the 64-bit sum cannot overflow, since one claim is at most 65535 * 65535 * 8 bytes.
    if (total + size > kNvLogoCapacity) {
      // The entry covers the header and as much of the claimed data as the job still holds
      // (remaining() is at least header here), so those bytes are not read as commands afterwards.
      const std::size_t skipped = static_cast<std::size_t>(std::min<std::uint64_t>(size, remaining() - header));
      list(header + skipped, EntryKind::malformed,
           logo_name + ": claims " + claim + ", more than the " + std::to_string(kNvLogoCapacity) +
               "-byte NV memory holds; its data is skipped" + unchanged);
      return;
    }
    if (remaining() - header < size) {
      list(remaining(), EntryKind::malformed,
           logo_name + ": claims " + claim + ", the job ended after " + std::to_string(remaining() - header) +
               unchanged);
      return;
    }
    const auto* data = bytes_.data() + pos_ + header;
    logos.push_back(make_logo(kind, a, b, {data, data + size}));
    total += size;
    list(header + static_cast<std::size_t>(size), EntryKind::command,
         "logo " + std::to_string(i) + ": " + kind_name + " " + size_text(*logos.back()) + ", " + std::to_string(size) +
             " bytes");
  }
  memory_.replace_all(std::move(logos));
  job_.logos_changed = true;
}

// FS p n m: print NV logo n; m = 0 normal, 1 double width, 2 double height, 3 both.
void Interpreter::print_logo() {
  if (!need(4, "FS p")) return;
  const int number = at(2);
  // Both the values 0..3 and the digits '0'..'3' (48..51) select a mode, since the byte is taken
  // modulo 48; e.g. 49 gives 1, double width, while 4 or 100 fall back to 0.
  const int mode = at(3) % 48 <= 3 ? at(3) % 48 : 0;
  // Numbers start at 1; 0 or a number past the stored count finds nothing.
  auto logo = memory_.logo(number);
  if (!logo) {
    list(4, EntryKind::command, "FS p: NV logo " + std::to_string(number) + " is not defined; nothing printed");
    return;
  }
  // Bit 0 of the mode doubles the width and bit 1 the height, so mode 3 scales 2 x 2.
  const int sx = (mode & 1) ? 2 : 1;
  const int sy = (mode & 2) ? 2 : 1;
  list(4, EntryKind::command,
       "FS p: print NV logo " + std::to_string(number) + " (" + size_text(*logo) + ", scale " + std::to_string(sx) +
           " x " + std::to_string(sy) + ")");
  print_line();
  // The paper this op takes is the scaled height, e.g. a 24-dot logo in mode 2 takes 48 dots.
  const int height = logo->height * sy;
  add_op(LogoOp{std::move(logo), number, sx, sy, align_}, height);
}

// The self-test page: what the printer is, its settings and logo memory, and its character set.
void Interpreter::self_test() {
  // Style and alignment are saved here and restored at the end, so the page's own formatting does
  // not carry over into the rest of the job.
  const TextStyle saved_style = style_;
  const Align saved_align = align_;
  print_line();
  auto line = [&](const std::string& text) {
    put_text(text);
    print_line();
  };
  style_ = {};
  align_ = Align::center;
  style_.bold = true;
  style_.width_scale = style_.height_scale = 2;
  line("SELF-TEST");
  style_ = {};
  line("Virtual thermal receipt printer");
  align_ = Align::left;
  feed(kDefaultLineSpacing / 2);
  line("Resolution   180 dpi");
  line("Paper        80 mm, print width 72 mm");
  line("Fonts        A 12 x 24, B 9 x 17");
  line("Code page    437");
  line("Interface    TCP/IP raw port");
  // Integer division truncates: 1500 bytes used shows as 1 KiB.
  line("NV logos     " + std::to_string(memory_.logos().size()) + " stored, " +
       std::to_string(memory_.bytes_used() / 1024) + " of " + std::to_string(kNvLogoCapacity / 1024) + " KiB");
  for (std::size_t i = 0; i < memory_.logos().size(); ++i) {
    const Logo& logo = *memory_.logos()[i];
    line("  logo " + std::to_string(i + 1) + "     " + (logo.kind == LogoKind::mono ? "mono " : "gray ") +
         size_text(logo));
  }
  line("Barcodes     UPC-A UPC-E EAN-13 EAN-8");
  line("             Code39 ITF Codabar Code93");
  line("             Code128 GS1 DataBar PDF417");
  line("             QR Code MaxiCode");
  feed(kDefaultLineSpacing / 2);
  line("Character set (font A, then font B):");
  for (FontId font : {FontId::a, FontId::b}) {
    style_.font = font;
    // Seven rows of 32 codes per font, 0x20..0x3F up to 0xE0..0xFF, so every code from the space
    // upward is shown once.
    for (int row = 0x20; row < 0x100; row += 32) {
      std::string chars;
      for (int c = row; c < row + 32; ++c) chars += static_cast<char>(c);
      line(chars);
    }
  }
  style_ = {};
  align_ = Align::center;
  line("*** COMPLETED ***");
  // Feeding the cutter distance first lets the last line pass the knife before the partial cut.
  feed(kCutterDistance);
  event("cut: partial (end of the self-test)");
  add_op(CutOp{CutKind::partial, kCutterDistance}, 0);
  style_ = saved_style;
  align_ = saved_align;
}

}  // namespace vwin::printer
