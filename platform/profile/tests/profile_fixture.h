// Shared pieces of the profile tests: a machine with helpers to put INI files on it in either encoding,
// and the four ways a read can be made (A or W function, ANSI or UTF-16 file).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "temp_machine.h"
#include "windef.h"

namespace vwin::profile::testing {

inline constexpr DWORD kSentinelError = 0xdeadbeef;
inline constexpr char16_t kFill = u'@';

enum class Api { ansi, wide };
enum class FileKind { ansi, utf16 };

struct Variant {
  Api api;
  FileKind file;
};
std::string variant_name(const Variant& variant);

// Test names for tables run in every variant: the case's name, then the variant.
struct CaseAndVariantName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<std::tuple<Case, Variant>>& param) const {
    return std::string(std::get<0>(param.param).name) + "_" + variant_name(std::get<1>(param.param));
  }
};
const std::vector<Variant>& all_variants();

// The text as file bytes: in the machine's code page, or UTF-16LE after the byte-order mark.
std::string ansi_bytes(std::u16string_view text);
std::string utf16_bytes(std::u16string_view text);
std::string file_bytes(FileKind kind, std::u16string_view text);

// The text in the machine's code page, as A functions take and return it.
std::string narrow(std::u16string_view text);

class ProfileTest : public vwin::testing::MachineTest {
 protected:
  using MachineTest::MachineTest;
  // Writes bytes to a Windows path of the machine, creating its folders.
  void put_file(std::u16string_view windows_path, std::string_view bytes) const;
  std::optional<std::string> read_file(std::u16string_view windows_path) const;
};

// What a GetPrivateProfileString-like call gave: the return, the last error and the first `shown`
// units of the buffer (bytes widened one by one for A calls), which starts filled with kFill.
struct CallResult {
  DWORD returned = 0;
  DWORD last_error = 0;
  std::u16string buffer;
};

struct StringCall {
  std::optional<std::u16string> section;
  std::optional<std::u16string> key;
  std::optional<std::u16string> fallback;
  DWORD size = 256;
};

CallResult get_string(Api api, const StringCall& call, std::u16string_view file, std::size_t shown);
CallResult get_section(Api api, const std::optional<std::u16string>& section, DWORD size, std::u16string_view file,
                       std::size_t shown);
CallResult get_section_names(Api api, DWORD size, std::u16string_view file, std::size_t shown);

}  // namespace vwin::profile::testing
