/*
 * Converts between ANSI code pages and UTF-16 for the A functions. Each conversion first resolves
 * the aliases 0, 1 and 3 to the active or OEM page. UTF-8 and 1252 are handled here, 1252 with its
 * own table for 0x80..0x9F, and any other page goes through a fresh iconv descriptor per call. The
 * active page lives in an atomic that the machine sets on attach, and oem_code_page is derived
 * from it.
 */
#include "base/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>

#include "base/wstr.h"

namespace vwin {
namespace {

constexpr UINT kUtf8 = 65001;

// Windows 1252 differs from Latin-1 only in 0x80..0x9F; the five holes map to the C1 controls as the
// platform's own table does.
constexpr std::array<char16_t, 32> kCp1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// CP_ACP and CP_THREAD_ACP are the machine's ANSI page, CP_OEMCP its OEM page.
UINT resolve(UINT code_page) {
  if (code_page == 0 || code_page == 3) return active_code_page();
  return code_page == 1 ? oem_code_page() : code_page;
}

// Counts non-overlapping occurrences, stepping past each match.
std::size_t count_substrings(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// iconv takes the page by name; for example, 936 becomes CP936.
std::string iconv_name(UINT code_page) {
  return "CP" + std::to_string(code_page);
}

// One iconv conversion descriptor, closed on every path.
class Converter {
 public:
  // iconv_open reports failure with (iconv_t)-1, which ok tests; copies are deleted so the
  // descriptor is closed only once.
  Converter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

std::u16string decode_with_iconv(std::string_view text, UINT code_page, bool* invalid) {
  Converter cv("UTF-16LE", iconv_name(code_page));
  std::u16string out;
  // A page that iconv does not know falls back to reading the text as UTF-8.
  if (!cv.ok()) return to_utf16(text);
  auto* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  // Twice the input plus a margin fits most output. When the buffer fills, the loop keeps the
  // converted part and calls iconv again on what is left.
  std::string buffer(text.size() * 2 + 8, '\0');
  while (in_left > 0) {
    char* out_ptr = buffer.data();
    std::size_t out_left = buffer.size();
    const std::size_t r = iconv(cv.get(), &in, &in_left, &out_ptr, &out_left);
    const std::size_t produced = buffer.size() - out_left;
    // The UTF-16LE bytes are paired, low byte first, into units.
    for (std::size_t i = 0; i + 1 < produced; i += 2)
      out += static_cast<char16_t>(static_cast<unsigned char>(buffer[i]) |
                                   (static_cast<unsigned char>(buffer[i + 1]) << 8));
    // Skipping the byte lets the next iconv call make progress. Each byte left of a cut sequence
    // at the end is tried again in turn.
    if (r == static_cast<std::size_t>(-1) && (errno == EILSEQ || errno == EINVAL)) {
      out += u'?';  // an invalid or cut sequence: one byte becomes the default character
      if (invalid) *invalid = true;
      ++in;
      --in_left;
    }
  }
  return out;
}

std::string encode_with_iconv(std::u16string_view text, UINT code_page, bool* used_default, char default_char) {
  Converter cv(iconv_name(code_page), "UTF-16LE");
  if (!cv.ok()) return to_utf8(text);
  std::string out;
  std::array<char, 8> buffer{};
  // Each unit, or a high surrogate together with the unit after it, is converted on its own, so a
  // failure costs only that character. A high surrogate followed by a unit that is not a low
  // surrogate is still taken as a pair, and both become one default_char.
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::array<char, 4> unit{};
    std::size_t unit_size = 2;
    unit[0] = static_cast<char>(text[i] & 0xFF);
    unit[1] = static_cast<char>(text[i] >> 8);
    if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size()) {
      unit[2] = static_cast<char>(text[i + 1] & 0xFF);
      unit[3] = static_cast<char>(text[i + 1] >> 8);
      unit_size = 4;
      ++i;
    }
    char* in = unit.data();
    std::size_t in_left = unit_size;
    char* out_ptr = buffer.data();
    std::size_t out_left = buffer.size();
    const std::size_t r = iconv(cv.get(), &in, &in_left, &out_ptr, &out_left);
    if (r == static_cast<std::size_t>(-1) || r > 0) {  // r > 0: iconv substituted something itself
      out += default_char;
      if (used_default) *used_default = true;
      // Resets the descriptor's state so that a failed unit does not affect the next one.
      iconv(cv.get(), nullptr, nullptr, nullptr, nullptr);
      continue;
    }
    out.append(buffer.data(), buffer.size() - out_left);
  }
  return out;
}

// 1252 until the machine sets the page on attach.
std::atomic<UINT> g_active_code_page{1252};

}  // namespace

UINT active_code_page() {
  return g_active_code_page.load();
}

void set_active_code_page(UINT code_page) {
  g_active_code_page.store(code_page);
}

UINT oem_code_page() {
  const UINT ansi = active_code_page();
  // 437 beside 1252, otherwise the ANSI page itself.
  return ansi == 1252 ? 437 : ansi;
}

bool code_page_supported(UINT code_page) {
  code_page = resolve(code_page);
  // 1252 and UTF-8 are converted here without iconv, so they count as supported even where iconv
  // lacks them.
  if (code_page == 1252 || code_page == kUtf8) return true;
  return Converter("UTF-16LE", iconv_name(code_page)).ok();
}

std::u16string ansi_to_wide(std::string_view text, UINT code_page, bool* invalid) {
  // Cleared first, so a caller's flag reports only this call.
  if (invalid) *invalid = false;
  code_page = resolve(code_page);
  if (code_page == kUtf8) {
    std::u16string out = to_utf16(text);
    // A U+FFFD that the text did not spell out marks a broken sequence.
    if (invalid && std::count(out.begin(), out.end(), u'\uFFFD') !=
                       static_cast<std::ptrdiff_t>(count_substrings(text, "\xEF\xBF\xBD")))
      *invalid = true;
    return out;
  }
  if (code_page == 1252) {
    std::u16string out(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto b = static_cast<unsigned char>(text[i]);
      // One unit per byte: bytes 0x80..0x9F take the table entry at b - 0x80, and every other byte
      // keeps its value. So 0x41 gives U+0041, and 0x85 gives entry 5.
      out[i] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : static_cast<char16_t>(b);
    }
    return out;
  }
  return decode_with_iconv(text, code_page, invalid);
}

std::string wide_to_ansi(std::u16string_view text, UINT code_page, bool* used_default, char default_char) {
  if (used_default) *used_default = false;
  code_page = resolve(code_page);
  if (code_page == kUtf8) return to_utf8(text);
  if (code_page == 1252) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
      // Units below 0x80 and in 0xA0..0xFF are the same in 1252 and pass through as one byte.
      if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        out += static_cast<char>(c);
        continue;
      }
      std::size_t k = 0;
      while (k < kCp1252High.size() && kCp1252High[k] != c) ++k;
      if (k < kCp1252High.size()) {
        out += static_cast<char>(0x80 + k);
      } else {
        out += default_char;
        if (used_default) *used_default = true;
      }
    }
    return out;
  }
  return encode_with_iconv(text, code_page, used_default, default_char);
}

// is_null keeps a null pointer apart from an empty string, so get returns nullptr only for the
// former.
WideArg::WideArg(const char* text, UINT code_page)
    : value(text ? ansi_to_wide(text, code_page) : std::u16string()), is_null(text == nullptr) {}

}  // namespace vwin
