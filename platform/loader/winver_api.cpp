// Version information of files: GetFileVersionInfoSize/GetFileVersionInfo fill a buffer laid out as
// version_block.h describes, VerQueryValue points into it.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "base/base.h"
#include "errhandlingapi.h"
#include "loader/version_block.h"
#include "loader/version_file.h"
#include "winerror.h"
#include "winver.h"

namespace {

using vwin::loader::VersionRecord;

// The span covers only what the root length claims, so queries never parse the ANSI room.
std::span<const std::uint8_t> block_of(LPCVOID pBlock) {
  return {static_cast<const std::uint8_t*>(pBlock), vwin::loader::version_block_length(pBlock)};
}

// The length pointer is optional.
void set_result(LPVOID* buffer, UINT* length, const void* value, std::size_t size) {
  *buffer = const_cast<void*>(value);
  if (length) *length = static_cast<UINT>(size);
}

// Text values are counted in characters, including the terminator when the record counts it and
// holds it.
UINT text_length(const VersionRecord& record, std::size_t wide_units, std::size_t characters) {
  const bool terminated = record.value_length > wide_units && 2 * (wide_units + 1) <= record.value_bytes;
  return static_cast<UINT>(characters + (terminated ? 1 : 0));
}

std::optional<VersionRecord> query(LPCVOID pBlock, std::u16string_view path, LPVOID* lplpBuffer) {
  // Both pointers are checked before the block is read.
  if (!pBlock || !lplpBuffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  return vwin::loader::find_version_record(block_of(pBlock), path);
}

}  // namespace

extern "C" {

DWORD WINAPI GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle) {
  // Cleared before the lookup, so the handle is 0 on failure too.
  if (lpdwHandle) *lpdwHandle = 0;
  const auto block = vwin::loader::read_file_version_block(vwin::wview(lptstrFilename));
  // Asks for twice the aligned block length, leaving room for VerQueryValueA's ANSI copies.
  return block ? static_cast<DWORD>(vwin::loader::version_buffer_size(block->size())) : 0;
}

DWORD WINAPI GetFileVersionInfoSizeA(LPCSTR lptstrFilename, LPDWORD lpdwHandle) {
  const vwin::WideArg name(lptstrFilename);
  return GetFileVersionInfoSizeW(name.get(), lpdwHandle);
}

BOOL WINAPI GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD /*dwHandle*/, DWORD dwLen, LPVOID lpData) {
  if (!lpData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto block = vwin::loader::read_file_version_block(vwin::wview(lptstrFilename));
  if (!block) return FALSE;
  // dwLen is taken as the buffer size; less than the size call asked for gives a cut block or no
  // ANSI room.
  vwin::loader::fill_version_buffer(*block, {static_cast<std::uint8_t*>(lpData), dwLen});
  return TRUE;
}

BOOL WINAPI GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData) {
  const vwin::WideArg name(lptstrFilename);
  return GetFileVersionInfoW(name.get(), dwHandle, dwLen, lpData);
}

BOOL WINAPI VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen) {
  const auto record = query(pBlock, vwin::wview(lpSubBlock), lplpBuffer);
  if (!record) return FALSE;
  const auto* bytes = static_cast<const std::uint8_t*>(pBlock);
  // A binary value is returned in place, with the bytes the record actually holds.
  if (!record->text) {
    set_result(lplpBuffer, puLen, bytes + record->value_offset, record->value_bytes);
    return TRUE;
  }
  const std::size_t units = vwin::loader::record_text(block_of(pBlock), *record).size();
  // Empty text points at a static string rather than into the block.
  static const WCHAR empty[] = u"";
  set_result(lplpBuffer, puLen, units ? bytes + record->value_offset : static_cast<const void*>(empty),
             text_length(*record, units, units));
  return TRUE;
}

// Text comes back in the ANSI code page, copied into the room after the block (see version_block.h);
// a buffer without that room (one cut short by the caller) gives no text.
BOOL WINAPI VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen) {
  const vwin::WideArg path(lpSubBlock);
  const auto record = query(pBlock, vwin::wview(path.get()), lplpBuffer);
  if (!record) return FALSE;
  // The caller's buffer is written to, but only in the room behind the block.
  auto* bytes = static_cast<std::uint8_t*>(const_cast<void*>(pBlock));
  const auto block = block_of(pBlock);
  if (!record->text) {
    set_result(lplpBuffer, puLen, bytes + record->value_offset, record->value_bytes);
    return TRUE;
  }
  const std::u16string text = vwin::loader::record_text(block, *record);
  static const char empty[] = "";
  if (text.empty()) {
    set_result(lplpBuffer, puLen, empty, text_length(*record, 0, 0));
    return TRUE;
  }
  // Only non-empty text needs the room, so the marker is checked only here.
  if (!vwin::loader::has_ansi_room(block)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const std::string ansi = vwin::wide_to_ansi(text);
  // Keeps the copy and its terminator within the UTF-16 value's byte count; 10 ANSI bytes in a
  // 12-byte slot copy all 10.
  const std::size_t copied = std::min(ansi.size(), record->value_bytes - 1);
  // The same offset in the room as the UTF-16 text has in the block, so different values never
  // share a slot, and repeated queries rewrite the same slot.
  auto* slot = reinterpret_cast<char*>(bytes + vwin::loader::align4(block.size()) + record->value_offset);
  std::memcpy(slot, ansi.data(), copied);
  slot[copied] = '\0';
  // The reported length counts the ANSI bytes copied, plus the terminator when text_length counts
  // one.
  set_result(lplpBuffer, puLen, slot, text_length(*record, text.size(), copied));
  return TRUE;
}

}  // extern "C"
