// The process-wide text buffers: each section of a language file that a page uses is declared as a table
// of key, built-in default and capacity, and holds one buffer per key for the whole process, so a text
// loaded by one page is seen by every page that uses the same key.
//
//   enum VersionText : std::size_t { kVersionForm, kVer1, kVersionTextCount };
//   constexpr TextKey kVersionKeys[] = {{u"RC_VERSIONFORM", u"Version", 20}, {u"RC_STATIC_VER1", u"...", 256}};
//   TextSection& VersionTexts() { static TextSection section(u"VERSION", kVersionKeys); return section; }
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "windef.h"

struct TextKey {
  LPCWSTR key;
  LPCWSTR builtInDefault;
  DWORD capacity;  // units, terminator included
};

class TextSection {
 public:
  // The buffers start out holding the built-in defaults.
  TextSection(LPCWSTR name, std::span<const TextKey> keys);
  TextSection(const TextSection&) = delete;
  TextSection& operator=(const TextSection&) = delete;

  LPCWSTR name() const { return name_; }
  std::size_t size() const { return keys_.size(); }
  const TextKey& key(std::size_t index) const { return keys_[index]; }

  // Loads every key, or one, from the current language file.
  void Load();
  void Load(std::size_t index);
  LPCWSTR Text(std::size_t index) const { return buffers_[index].data(); }
  LPCWSTR operator[](std::size_t index) const { return Text(index); }
  // The buffer of a key by name (case ignored); nullptr when the section has no such key.
  LPCWSTR Text(std::u16string_view key) const;

 private:
  LPCWSTR name_;
  std::span<const TextKey> keys_;
  std::vector<std::vector<WCHAR>> buffers_;
};

// A control of a dialog and the text of a section it shows.
struct ControlText {
  int controlId;
  std::size_t text;
};

// Sets each control's text from its buffer.
void SetControlTexts(HWND dialog, const TextSection& section, std::span<const ControlText> controls);
