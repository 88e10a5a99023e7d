/*
 * Stores each printer's default DEVMODE record as a registry binary value and converts between the
 * wide and ANSI layouts. Records are little-endian byte arrays. dmSize and dmDriverExtra at the
 * size-field offset give the public part and the private driver part that follows it. A conversion
 * copies the block from dmSpecVersion to dmCollate byte for byte and re-encodes the device name
 * and form name. It copies the rest of the public part and the driver part unchanged, then
 * rewrites only dmSize. get_default_devmode and set_default_devmode take the lock through
 * run_locked; stored_devmode and store_devmode expect the caller to hold it.
 */
#include "spooler/devmode_store.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/base.h"
#include "registry/registry.h"
#include "spooler/print_registry.h"
#include "spooler/spooler_call.h"

namespace vwin::spooler {
namespace {

// Offsets in DEVMODEW and DEVMODEA: the device name, the block from dmSpecVersion to dmCollate, the
// form name, and the rest of the public part.
constexpr std::size_t kWideName = 64, kWideMiddleEnd = 102, kWideFormEnd = 166;
// The ANSI text fields are half as wide: the name occupies 32 bytes instead of 64, and the form
// name sits at 70..102 instead of 102..166.
constexpr std::size_t kAnsiName = 32, kAnsiMiddleEnd = 70, kAnsiFormEnd = 102;
// dmSize sits at these offsets, and dmDriverExtra follows 2 bytes later.
constexpr std::size_t kWideSizeField = 68, kAnsiSizeField = 36;
constexpr std::u16string_view kValue = u"Default DevMode";

WORD word_at(const BYTE* bytes, std::size_t offset) {
  return static_cast<WORD>(bytes[offset] | (bytes[offset + 1] << 8));
}

void put_word(std::vector<BYTE>& bytes, std::size_t offset, std::size_t value) {
  // Only the low 16 bits of value are stored.
  bytes[offset] = static_cast<BYTE>(value);
  bytes[offset + 1] = static_cast<BYTE>(value >> 8);
}

// A text field of `units` UTF-16 units as ANSI bytes in a field of `units` bytes (terminated).
void wide_field_to_ansi(const BYTE* from, std::size_t units, BYTE* to) {
  std::u16string text;
  // Reads at most `units` UTF-16 units and stops at the first zero unit.
  for (std::size_t i = 0; i < units && word_at(from, 2 * i); ++i) text += static_cast<char16_t>(word_at(from, 2 * i));
  const std::string ansi = wide_to_ansi(text);
  // Writes at most units-1 bytes, so 32 units give at most 31 bytes. The last byte is left as the
  // zero the caller's buffer was filled with, which terminates the field.
  std::memcpy(to, ansi.data(), std::min(ansi.size(), units - 1));
}

void ansi_field_to_wide(const BYTE* from, std::size_t bytes, BYTE* to) {
  // strnlen bounds the read to the field width, so an unterminated field is still read as at most
  // `bytes` characters.
  const std::string ansi(reinterpret_cast<const char*>(from), strnlen(reinterpret_cast<const char*>(from), bytes));
  const std::u16string text = ansi_to_wide(ansi);
  // Writes at most bytes-1 units, so the zero-filled destination keeps a terminator.
  for (std::size_t i = 0; i < std::min(text.size(), bytes - 1); ++i) {
    to[2 * i] = static_cast<BYTE>(text[i]);
    to[2 * i + 1] = static_cast<BYTE>(text[i] >> 8);
  }
}

}  // namespace

std::size_t wide_devmode_length(const void* devmode) {
  if (!devmode) return 0;
  const auto* bytes = static_cast<const BYTE*>(devmode);
  // dmSize plus dmDriverExtra: 220 + 16 gives 236.
  return word_at(bytes, kWideSizeField) + word_at(bytes, kWideSizeField + 2);
}

std::size_t ansi_devmode_length(const void* devmode) {
  if (!devmode) return 0;
  const auto* bytes = static_cast<const BYTE*>(devmode);
  return word_at(bytes, kAnsiSizeField) + word_at(bytes, kAnsiSizeField + 2);
}

bool valid_wide_devmode(std::span<const BYTE> record) {
  // The record must reach dmCollate, its public size must reach dmCollate too, and the declared
  // total must equal its actual length.
  if (record.size() < kWideMiddleEnd) return false;
  const std::size_t public_size = word_at(record.data(), kWideSizeField);
  return public_size >= kWideMiddleEnd && wide_devmode_length(record.data()) == record.size();
}

std::vector<BYTE> devmode_to_ansi(std::span<const BYTE> wide) {
  const std::size_t size = word_at(wide.data(), kWideSizeField), extra = word_at(wide.data(), kWideSizeField + 2);
  // The form name exists only when the public part reaches 166. For example, wide dmSize 220 gives
  // ANSI 70 + (220 - 166) + 32 = 156. A public part shorter than 166 converts to 70 bytes, and its
  // bytes past 102 are dropped.
  const bool has_form = size >= kWideFormEnd;
  const std::size_t ansi_size = kAnsiMiddleEnd + (has_form ? size - kWideFormEnd + (kAnsiFormEnd - kAnsiMiddleEnd) : 0);
  // Zero-filled so that the converted text fields stay terminated.
  std::vector<BYTE> ansi(ansi_size + extra, 0);
  wide_field_to_ansi(wide.data(), kAnsiName, ansi.data());
  std::memcpy(ansi.data() + kAnsiName, wide.data() + kWideName, kWideMiddleEnd - kWideName);
  if (has_form) {
    wide_field_to_ansi(wide.data() + kWideMiddleEnd, kAnsiFormEnd - kAnsiMiddleEnd, ansi.data() + kAnsiMiddleEnd);
    std::memcpy(ansi.data() + kAnsiFormEnd, wide.data() + kWideFormEnd, size - kWideFormEnd);
  }
  // The driver's private part follows the public part in both layouts.
  std::memcpy(ansi.data() + ansi_size, wide.data() + size, extra);
  put_word(ansi, kAnsiSizeField, ansi_size);
  return ansi;
}

std::vector<BYTE> devmode_to_wide(std::span<const BYTE> ansi) {
  const std::size_t size = word_at(ansi.data(), kAnsiSizeField), extra = word_at(ansi.data(), kAnsiSizeField + 2);
  const bool has_form = size >= kAnsiFormEnd;
  // The reverse of devmode_to_ansi: ANSI dmSize 156 gives 102 + (156 - 102) + 64 = 220.
  const std::size_t wide_size = kWideMiddleEnd + (has_form ? size - kAnsiFormEnd + (kWideFormEnd - kWideMiddleEnd) : 0);
  std::vector<BYTE> wide(wide_size + extra, 0);
  ansi_field_to_wide(ansi.data(), kAnsiName, wide.data());
  std::memcpy(wide.data() + kWideName, ansi.data() + kAnsiName, kAnsiMiddleEnd - kAnsiName);
  if (has_form) {
    ansi_field_to_wide(ansi.data() + kAnsiMiddleEnd, kAnsiFormEnd - kAnsiMiddleEnd, wide.data() + kWideMiddleEnd);
    std::memcpy(wide.data() + kWideFormEnd, ansi.data() + kAnsiFormEnd, size - kAnsiFormEnd);
  }
  std::memcpy(wide.data() + wide_size, ansi.data() + size, extra);
  put_word(wide, kWideSizeField, wide_size);
  return wide;
}

std::vector<BYTE> stored_devmode(std::u16string_view printer) {
  registry::Data data;
  // A missing value, a failed read or a record that fails validation all give an empty result, so
  // callers treat a malformed record as none stored.
  if (registry::read_value(HKEY_LOCAL_MACHINE, keys::printer(printer), kValue, data, registry::View::native) !=
          ERROR_SUCCESS ||
      !valid_wide_devmode(data.bytes))
    return {};
  return std::move(data.bytes);
}

void store_devmode(RegistryBatch& batch, std::u16string_view printer, std::span<const BYTE> record) {
  // Only queued in the batch; nothing reaches the registry until the batch is applied.
  batch.set_bytes(keys::printer(printer), kValue, record.data(), record.size());
}

DWORD get_default_devmode(std::u16string_view printer, std::vector<BYTE>& record) {
  return run_locked([&]() -> DWORD {
    auto found = find_printer(printer);
    if (!found) return ERROR_INVALID_PRINTER_NAME;
    // The key is built from the name find_printer returns, not from the caller's spelling.
    record = stored_devmode(found->name);
    return record.empty() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
  });
}

DWORD set_default_devmode(std::u16string_view printer, std::span<const BYTE> record) {
  return run_locked([&]() -> DWORD {
    auto found = find_printer(printer);
    if (!found) return ERROR_INVALID_PRINTER_NAME;
    // The printer lookup comes first, so an unknown printer is reported even when the record is
    // also malformed.
    if (!valid_wide_devmode(record)) return ERROR_INVALID_PARAMETER;
    RegistryBatch batch;
    store_devmode(batch, found->name, record);
    return static_cast<DWORD>(batch.apply());
  });
}

}  // namespace vwin::spooler
