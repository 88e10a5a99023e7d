/*
 * Supports the profile tests by turning text into the file bytes of either encoding, putting and
 * reading files through the machine's host paths, and running GetPrivateProfileString,
 * GetPrivateProfileSection and GetPrivateProfileSectionNames through the A or W function. Each
 * runner converts its optional arguments for the chosen function and calls it on a buffer
 * prefilled with kFill. It records the return value, the last error and the first `shown` units of
 * the buffer in a CallResult.
 */
#include "profile_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/base.h"
#include "errhandlingapi.h"
#include "profileapi.h"

namespace vwin::profile::testing {
namespace {

// An absent optional becomes a null pointer, so tests can pass null arguments; the pointer is
// valid only while the optional lives.
const char* narrow_or_null(const std::optional<std::string>& text) {
  return text ? text->c_str() : nullptr;
}
const WCHAR* wide_or_null(const std::optional<std::u16string>& text) {
  return text ? text->c_str() : nullptr;
}

// Keeps absence: nullopt stays nullopt, any present text is converted to the code page.
std::optional<std::string> narrow_optional(const std::optional<std::u16string>& text) {
  if (!text) return std::nullopt;
  return narrow(*text);
}

// Runs a call on a buffer that starts filled with kFill, with room to see writes past `size`.
template <class Char, class Call>
CallResult run_on_buffer(DWORD size, std::size_t shown, Call&& call) {
  // The buffer holds max(size, shown) + 8 units, so `shown` may exceed `size` without reading
  // outside it. For example, size 4 and shown 10 give 12 units; units 4 to 9 stay '@' unless the
  // call wrote past its size.
  std::vector<Char> buffer(std::max<std::size_t>(size, shown) + 8, static_cast<Char>(kFill));
  // The sentinel shows whether the call set the last error at all: a call that leaves it alone
  // reports kSentinelError.
  SetLastError(kSentinelError);
  CallResult result;
  result.returned = call(buffer.data());
  result.last_error = GetLastError();
  for (std::size_t i = 0; i < shown; ++i)
    result.buffer += static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(buffer[i]));
  return result;
}

}  // namespace

std::string variant_name(const Variant& variant) {
  // For example, the W function on a UTF-16 file gives "W_utf16".
  return std::string(variant.api == Api::ansi ? "A" : "W") + (variant.file == FileKind::ansi ? "_ansi" : "_utf16");
}

const std::vector<Variant>& all_variants() {
  // All four pairs of function and file encoding, built once and shared by every parameterised
  // table.
  static const std::vector<Variant> variants = {{Api::ansi, FileKind::ansi},
                                                {Api::ansi, FileKind::utf16},
                                                {Api::wide, FileKind::ansi},
                                                {Api::wide, FileKind::utf16}};
  return variants;
}

std::string ansi_bytes(std::u16string_view text) {
  return wide_to_ansi(text);
}

std::string utf16_bytes(std::u16string_view text) {
  // The byte-order mark, then each unit low byte first: u"A" gives FF FE 41 00.
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

std::string file_bytes(FileKind kind, std::u16string_view text) {
  return kind == FileKind::ansi ? ansi_bytes(text) : utf16_bytes(text);
}

std::string narrow(std::u16string_view text) {
  return wide_to_ansi(text);
}

void ProfileTest::put_file(std::u16string_view windows_path, std::string_view bytes) const {
  // Parent folders are created first, and trunc replaces any earlier file, so a test can put the
  // same path twice.
  const std::filesystem::path host = machine_.host(windows_path);
  std::filesystem::create_directories(host.parent_path());
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> ProfileTest::read_file(std::u16string_view windows_path) const {
  // A file that cannot be opened gives nullopt, which lets tests tell a missing file from an empty
  // one.
  std::ifstream in(machine_.host(windows_path), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

CallResult get_string(Api api, const StringCall& call, std::u16string_view file, std::size_t shown) {
  // Copied into an owned string so c_str() has the null terminator the API needs.
  const std::u16string file_name(file);
  if (api == Api::wide) {
    return run_on_buffer<WCHAR>(call.size, shown, [&](WCHAR* buffer) {
      return GetPrivateProfileStringW(wide_or_null(call.section), wide_or_null(call.key), wide_or_null(call.fallback),
                                      buffer, call.size, file_name.c_str());
    });
  }
  // The narrow arguments are locals that outlive the lambda's single call, so the pointers handed
  // to the A function stay valid.
  const auto section = narrow_optional(call.section), key = narrow_optional(call.key),
             fallback = narrow_optional(call.fallback);
  const std::string narrow_file = narrow(file_name);
  return run_on_buffer<char>(call.size, shown, [&](char* buffer) {
    return GetPrivateProfileStringA(narrow_or_null(section), narrow_or_null(key), narrow_or_null(fallback), buffer,
                                    call.size, narrow_file.c_str());
  });
}

// Same pattern as get_string: a null section is passed through as a null pointer.
CallResult get_section(Api api, const std::optional<std::u16string>& section, DWORD size, std::u16string_view file,
                       std::size_t shown) {
  const std::u16string file_name(file);
  if (api == Api::wide) {
    return run_on_buffer<WCHAR>(size, shown, [&](WCHAR* buffer) {
      return GetPrivateProfileSectionW(wide_or_null(section), buffer, size, file_name.c_str());
    });
  }
  const auto narrow_section = narrow_optional(section);
  const std::string narrow_file = narrow(file_name);
  return run_on_buffer<char>(size, shown, [&](char* buffer) {
    return GetPrivateProfileSectionA(narrow_or_null(narrow_section), buffer, size, narrow_file.c_str());
  });
}

// Only the file and size vary here; the A path converts the file name to the code page before the
// call.
CallResult get_section_names(Api api, DWORD size, std::u16string_view file, std::size_t shown) {
  const std::u16string file_name(file);
  if (api == Api::wide) {
    return run_on_buffer<WCHAR>(
        size, shown, [&](WCHAR* buffer) { return GetPrivateProfileSectionNamesW(buffer, size, file_name.c_str()); });
  }
  const std::string narrow_file = narrow(file_name);
  return run_on_buffer<char>(
      size, shown, [&](char* buffer) { return GetPrivateProfileSectionNamesA(buffer, size, narrow_file.c_str()); });
}

}  // namespace vwin::profile::testing
