// The plug-in's language key, HKEY_CURRENT_USER\SOFTWARE\VELTRAN\LANGUAGE\, opened with full access and
// closed when the holder goes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "windef.h"

class LanguageKey {
 public:
  enum class Missing { fail, create };
  // Opens the key; with Missing::create a missing key is created first (the handle of the creation is
  // closed and the key opened again).
  explicit LanguageKey(Missing missing = Missing::fail);
  ~LanguageKey();
  LanguageKey(const LanguageKey&) = delete;
  LanguageKey& operator=(const LanguageKey&) = delete;

  bool is_open() const { return key_ != nullptr; }
  // A string value that fits `capacity` units with its terminator; nullopt when it is missing, not a
  // string, or too long.
  std::optional<std::u16string> read(LPCWSTR name, DWORD capacity) const;
  // Writes a REG_SZ value including its terminating zero; false on failure.
  bool write(LPCWSTR name, std::u16string_view text) const;

 private:
  HKEY key_ = nullptr;
};
