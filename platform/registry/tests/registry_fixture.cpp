/*
 * Builds the little-endian byte images the tests store and compare, and wraps the W registry calls
 * in EXPECT checks. Each key made by create is held in opened_, so its handle stays open until the
 * fixture is destroyed and then closes.
 */
#include "registry_fixture.h"

namespace vwin::testing {

// Low byte first, then high byte. A two-byte terminator is always added, so u"" gives 2 bytes and
// u"def" gives 8.
std::vector<BYTE> wide_bytes(std::u16string_view text) {
  std::vector<BYTE> bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

// Little-endian: 10 becomes 0a 00 00 00.
std::vector<BYTE> dword_bytes(DWORD value) {
  return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
          static_cast<BYTE>(value >> 24)};
}

ScopedKey::~ScopedKey() {
  if (key_) RegCloseKey(key_);
}

HKEY RegistryTest::create(HKEY root, const std::u16string& path, REGSAM extra) {
  // ScopedKey can be neither copied nor moved, so it is kept behind a unique_ptr in the vector.
  auto key = std::make_unique<ScopedKey>();
  const LONG r =
      RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | extra, nullptr, key->out(), nullptr);
  EXPECT_EQ(r, ERROR_SUCCESS) << "creating the key of the arrangement";
  opened_.push_back(std::move(key));
  return opened_.back()->get();
}

void RegistryTest::set(HKEY key, const std::u16string& name, DWORD type, const std::vector<BYTE>& data) {
  EXPECT_EQ(RegSetValueExW(key, name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
}

std::pair<DWORD, std::vector<BYTE>> RegistryTest::get(HKEY key, const std::u16string& name) {
  DWORD type = REG_NONE, size = 0;
  // The first call only asks for the size. A missing value gives REG_NONE and no bytes.
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {REG_NONE, {}};
  std::vector<BYTE> data(size);
  EXPECT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size), ERROR_SUCCESS);
  // Shrinks the data to the size the second call reports.
  data.resize(size);
  return {type, data};
}

std::vector<std::u16string> RegistryTest::subkeys(HKEY key) {
  std::vector<std::u16string> names;
  for (DWORD i = 0;; ++i) {
    WCHAR name[256];
    // count goes in as the buffer size in characters and comes back as the length of the name.
    DWORD count = 256;
    const LONG r = RegEnumKeyExW(key, i, name, &count, nullptr, nullptr, nullptr, nullptr);
    if (r != ERROR_SUCCESS) {
      // The loop ends at the first failure, which must be ERROR_NO_MORE_ITEMS.
      EXPECT_EQ(r, ERROR_NO_MORE_ITEMS);
      return names;
    }
    names.emplace_back(name, count);
  }
}

}  // namespace vwin::testing
