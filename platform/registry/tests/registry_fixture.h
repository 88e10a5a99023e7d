// Shared by the registry tests: a fresh machine per test and small helpers to arrange keys and values.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "temp_machine.h"
#include "winreg.h"

namespace vwin::testing {

std::vector<BYTE> wide_bytes(std::u16string_view text);  // UTF-16LE with the terminator
std::vector<BYTE> dword_bytes(DWORD value);
inline std::pair<DWORD, std::vector<BYTE>> typed(DWORD type, std::vector<BYTE> data) {
  return {type, std::move(data)};
}

// An open key, closed at the end of the scope.
class ScopedKey {
 public:
  ScopedKey() = default;
  explicit ScopedKey(HKEY key) : key_(key) {}
  ~ScopedKey();
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;
  HKEY get() const { return key_; }
  HKEY* out() { return &key_; }

 private:
  HKEY key_ = nullptr;
};

class RegistryTest : public MachineTest {
 protected:
  using MachineTest::MachineTest;
  // Creates the key (and its parents) with full access; fails the test when it cannot.
  HKEY create(HKEY root, const std::u16string& path, REGSAM extra = 0);
  void set(HKEY key, const std::u16string& name, DWORD type, const std::vector<BYTE>& data);
  // The value's type and bytes read back through the W function; type REG_NONE and no bytes when missing.
  std::pair<DWORD, std::vector<BYTE>> get(HKEY key, const std::u16string& name);
  // Names of the subkeys of the open key, in enumeration order.
  std::vector<std::u16string> subkeys(HKEY key);

 private:
  std::vector<std::unique_ptr<ScopedKey>> opened_;
};

}  // namespace vwin::testing
