// Where the spooler keeps its state in the registry (HKLM, the machine's native view, as Windows keeps
// it under SYSTEM\CurrentControlSet\Control\Print), reading helpers, and batches of changes written to
// the hive at once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "registry/registry.h"
#include "windef.h"

namespace vwin::spooler {

namespace keys {
std::u16string printers();
std::u16string printer(std::u16string_view name);
std::u16string monitors();
std::u16string monitor(std::u16string_view name);
std::u16string environments();
std::u16string environment(std::u16string_view environment);
std::u16string drivers(std::u16string_view environment);  // its Version-3 drivers
std::u16string driver(std::u16string_view environment, std::u16string_view name);
std::u16string processors(std::u16string_view environment);
std::u16string processor(std::u16string_view environment, std::u16string_view name);
std::u16string forms();
}  // namespace keys

// Readers of HKLM in the native view; a missing value reads as the fallback.
std::u16string read_text(std::u16string_view key, std::u16string_view name, std::u16string_view fallback = {});
DWORD read_number(std::u16string_view key, std::u16string_view name, DWORD fallback = 0);
std::vector<std::u16string> read_texts(std::u16string_view key, std::u16string_view name);  // REG_MULTI_SZ
std::vector<std::u16string> subkeys_of(std::u16string_view key);
bool key_present(std::u16string_view key);

// Changes to HKLM in the native view, applied together with one write of the hive.
class RegistryBatch {
 public:
  void remove_key(std::u16string_view key);  // with its subkeys
  void make_key(std::u16string_view key);
  void set_text(std::u16string_view key, std::u16string_view name, std::u16string_view text);
  void set_number(std::u16string_view key, std::u16string_view name, DWORD value);
  void set_texts(std::u16string_view key, std::u16string_view name, const std::vector<std::u16string>& texts);
  void set_bytes(std::u16string_view key, std::u16string_view name, const void* data, std::size_t size);
  void remove_value(std::u16string_view key, std::u16string_view name);
  // The registry's error, or ERROR_SUCCESS.
  LONG apply() const;

 private:
  void open_block(std::u16string_view key);
  void set(std::u16string_view key, std::u16string_view name, DWORD type, const void* data, std::size_t size);
  std::string text_;
  std::u16string current_key_;
  bool in_block_ = false;
};

}  // namespace vwin::spooler
