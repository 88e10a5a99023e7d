/*
 * Forms the spooler's registry key paths under Control\Print and reads HKLM values in the native
 * view. It also collects changes as .reg text that apply imports in one go. RegistryBatch keeps
 * the text plus the key of the open block, so consecutive values on one key share a single header.
 * Removing a key closes the block, so a later value on that key writes a fresh header after the
 * deletion. Changes keep their call order in the text, so a key removed and then set is recreated.
 */
#include "spooler/print_registry.h"

#include <cstdio>

#include "base/base.h"
#include "winerror.h"

namespace vwin::spooler {
namespace {

using registry::View;

constexpr std::u16string_view kPrint = u"SYSTEM\\CurrentControlSet\\Control\\Print";

// Joins with exactly one backslash: join(u"A", u"B") gives A\B.
std::u16string join(std::u16string_view a, std::u16string_view b) {
  std::u16string out(a);
  out += u'\\';
  out += b;
  return out;
}

// A name inside the quotes of a .reg file.
std::string quoted(std::u16string_view name) {
  std::string out = "\"";
  for (char c : to_utf8(name)) {
    // Works on UTF-8 bytes. Multi-byte sequences pass unchanged because none of their bytes is a
    // quote or backslash. For example, a"b becomes "a\"b".
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

namespace keys {
std::u16string printers() {
  return join(kPrint, u"Printers");
}
std::u16string printer(std::u16string_view name) {
  return join(printers(), name);
}
std::u16string monitors() {
  return join(kPrint, u"Monitors");
}
std::u16string monitor(std::u16string_view name) {
  return join(monitors(), name);
}
std::u16string environments() {
  return join(kPrint, u"Environments");
}
std::u16string environment(std::u16string_view environment) {
  return join(environments(), environment);
}
std::u16string drivers(std::u16string_view env) {
  // Windows 95/98/Me drivers are version 0; the NT environments keep version-3 (user-mode) drivers.
  return join(environment(env), iequals(env, u"Windows 4.0") ? u"Drivers\\Version-0" : u"Drivers\\Version-3");
}
std::u16string driver(std::u16string_view env, std::u16string_view name) {
  return join(drivers(env), name);
}
std::u16string processors(std::u16string_view env) {
  return join(environment(env), u"Print Processors");
}
std::u16string processor(std::u16string_view env, std::u16string_view name) {
  return join(processors(env), name);
}
std::u16string forms() {
  return join(kPrint, u"Forms");
}
}  // namespace keys

// Any failed or missing read gives the fallback. A value that exists but is empty reads as empty,
// not as the fallback.
std::u16string read_text(std::u16string_view key, std::u16string_view name, std::u16string_view fallback) {
  auto text = registry::read_string(HKEY_LOCAL_MACHINE, key, name, View::native);
  return text ? *text : std::u16string(fallback);
}

DWORD read_number(std::u16string_view key, std::u16string_view name, DWORD fallback) {
  return registry::read_dword(HKEY_LOCAL_MACHINE, key, name, View::native).value_or(fallback);
}

std::vector<std::u16string> read_texts(std::u16string_view key, std::u16string_view name) {
  registry::Data data;
  std::vector<std::u16string> texts;
  if (registry::read_value(HKEY_LOCAL_MACHINE, key, name, data, View::native) != ERROR_SUCCESS) return texts;
  std::u16string current;
  // Decodes little-endian UTF-16 pairs and ignores a trailing odd byte. An empty entry ends the
  // list, so a\0b\0\0 gives {a, b} and a leading null gives nothing.
  for (std::size_t i = 0; i + 1 < data.bytes.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(data.bytes[i] | (data.bytes[i + 1] << 8));
    if (unit != 0) {
      current += unit;
    } else if (current.empty()) {
      break;
    } else {
      texts.push_back(std::move(current));
      current.clear();
    }
  }
  // Keeps a last text that has no terminating null.
  if (!current.empty()) texts.push_back(std::move(current));
  return texts;
}

std::vector<std::u16string> subkeys_of(std::u16string_view key) {
  return registry::subkey_names(HKEY_LOCAL_MACHINE, key, View::native);
}

bool key_present(std::u16string_view key) {
  return registry::key_exists(HKEY_LOCAL_MACHINE, key, View::native);
}

void RegistryBatch::remove_key(std::u16string_view key) {
  text_ += "\n[-HKEY_LOCAL_MACHINE\\" + to_utf8(key) + "]\n";
  in_block_ = false;
}

void RegistryBatch::make_key(std::u16string_view key) {
  open_block(key);
}

void RegistryBatch::open_block(std::u16string_view key) {
  // The comparison is exact, so the same key in different case opens a new block.
  if (in_block_ && current_key_ == key) return;
  text_ += "\n[HKEY_LOCAL_MACHINE\\" + to_utf8(key) + "]\n";
  current_key_ = key;
  in_block_ = true;
}

void RegistryBatch::set(std::u16string_view key, std::u16string_view name, DWORD type, const void* data,
                        std::size_t size) {
  open_block(key);
  char prefix[24];
  // Every value goes out as hex(type) so that all types share one format. For example, REG_DWORD
  // writes "=hex(4):".
  std::snprintf(prefix, sizeof prefix, "=hex(%x):", static_cast<unsigned>(type));
  text_ += quoted(name) + prefix;
  const auto* bytes = static_cast<const BYTE*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    char hex[4];
    // The first byte has no comma, so bytes 01 02 become 01,02.
    std::snprintf(hex, sizeof hex, i ? ",%02x" : "%02x", bytes[i]);
    text_ += hex;
  }
  text_ += '\n';
}

void RegistryBatch::set_text(std::u16string_view key, std::u16string_view name, std::u16string_view text) {
  std::u16string terminated(text);
  // The terminator counts in the size, so "ab" stores 6 bytes.
  terminated += u'\0';
  set(key, name, REG_SZ, terminated.data(), terminated.size() * sizeof(char16_t));
}

void RegistryBatch::set_number(std::u16string_view key, std::u16string_view name, DWORD value) {
  // Little-endian order: 0x12345678 becomes 78,56,34,12.
  const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                         static_cast<BYTE>(value >> 24)};
  set(key, name, REG_DWORD, bytes, sizeof bytes);
}

void RegistryBatch::set_texts(std::u16string_view key, std::u16string_view name,
                              const std::vector<std::u16string>& texts) {
  std::u16string joined;
  for (const auto& text : texts) {
    joined += text;
    joined += u'\0';
  }
  // The list ends with an extra null. An empty list stores a single null unit (2 bytes).
  joined += u'\0';
  set(key, name, REG_MULTI_SZ, joined.data(), joined.size() * sizeof(char16_t));
}

void RegistryBatch::set_bytes(std::u16string_view key, std::u16string_view name, const void* data, std::size_t size) {
  set(key, name, REG_BINARY, data, size);
}

void RegistryBatch::remove_value(std::u16string_view key, std::u16string_view name) {
  open_block(key);
  // In .reg syntax "=-" deletes the value.
  text_ += quoted(name) + "=-\n";
}

LONG RegistryBatch::apply() const {
  // An empty batch imports nothing and succeeds.
  if (text_.empty()) return ERROR_SUCCESS;
  std::string error;
  // Prepends the .reg header line. The importer's error text is dropped and only its code is
  // returned.
  return registry::import_reg_file("Windows Registry Editor Version 5.00\n" + text_, "spooler", View::native, error);
}

}  // namespace vwin::spooler
