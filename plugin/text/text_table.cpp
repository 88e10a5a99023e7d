/*
 * Keeps one zero-terminated buffer per key of a section, filled with the key's default at
 * construction and overwritten from the language file by Load, and sets dialog controls from those
 * buffers.
 */
#include "text/text_table.h"

#include <algorithm>

#include "text/text_lookup.h"
#include "winuser.h"

namespace {

// Folds only a to z to upper case, so any other letter must match exactly, and views of different
// lengths never match.
bool SameKey(std::u16string_view a, std::u16string_view b) {
  auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char16_t x, char16_t y) { return upper(x) == upper(y); });
}

}  // namespace

TextSection::TextSection(LPCWSTR name, std::span<const TextKey> keys) : name_(name), keys_(keys) {
  buffers_.reserve(keys.size());
  for (const TextKey& entry : keys) {
    std::vector<WCHAR> buffer(entry.capacity, 0);
    const std::u16string_view text(entry.builtInDefault);
    // Copies at most capacity − 1 units so that the zero-filled vector keeps its terminator; a
    // default of 10 units at capacity 8 keeps 7.
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), entry.capacity - 1), buffer.begin());
    buffers_.push_back(std::move(buffer));
  }
}

void TextSection::Load() {
  for (std::size_t index = 0; index < keys_.size(); ++index) Load(index);
}

void TextSection::Load(std::size_t index) {
  const TextKey& entry = keys_[index];
  // On a missing file or key, LoadText writes the default, so a failed load never leaves the
  // buffer empty.
  LoadText(name_, entry.key, entry.builtInDefault, buffers_[index].data(), entry.capacity);
}

LPCWSTR TextSection::Text(std::u16string_view key) const {
  for (std::size_t index = 0; index < keys_.size(); ++index)
    if (SameKey(keys_[index].key, key)) return buffers_[index].data();
  return nullptr;
}

void SetControlTexts(HWND dialog, const TextSection& section, std::span<const ControlText> controls) {
  for (const ControlText& control : controls) SetDlgItemTextW(dialog, control.controlId, section.Text(control.text));
}
