/*
 * Reads DLGINIT data and fills a dialog's controls from it. parse_dialog_init walks the buffer,
 * checking bounds before each read and normalising each entry's message through message_for.
 * apply_dialog_init finds the resource by the dialog's name and parses it completely before
 * sending anything. It then sends each string to its control as an ANSI message.
 */
#include "user/dialog_init.h"

#include <cstring>

#include "user/messages.h"
#include "user/resource_table.h"

namespace vwin::user {
namespace {

constexpr WORD kWin16ListAdd = 0x0401;
constexpr WORD kWin16ComboAdd = 0x0403;
constexpr WORD kExtendedComboAdd = 0x1234;

UINT message_for(WORD message) {
  switch (message) {
    case kWin16ListAdd:
    case LB_ADDSTRING:
      return LB_ADDSTRING;
    case kWin16ComboAdd:
    case kExtendedComboAdd:
    case CB_ADDSTRING:
      return CB_ADDSTRING;
    default:
      return 0;
  }
}

}  // namespace

bool parse_dialog_init(const BYTE* data, std::size_t size, std::vector<DialogInitEntry>& entries) {
  std::size_t at = 0;
  for (;;) {
    if (at + 2 > size) return false;
    WORD id = 0;
    std::memcpy(&id, data + at, 2);
    if (id == 0) return true;
    if (at + 8 > size) return false;
    WORD message = 0;
    DWORD length = 0;
    std::memcpy(&message, data + at + 2, 2);
    std::memcpy(&length, data + at + 4, 4);
    at += 8;
    // An unknown message code makes the whole buffer count as malformed.
    if (at + length > size || !message_for(message)) return false;
    std::string text(reinterpret_cast<const char*>(data + at), length);
    // The text is cut at its first NUL, so a length of 6 holding "Red" and three NULs gives "Red".
    text = text.substr(0, text.find('\0'));
    entries.push_back(DialogInitEntry{id, message_for(message), std::move(text)});
    at += length;
  }
}

bool apply_dialog_init(HWND dialog, HINSTANCE instance, const WCHAR* name) {
  const ResourceEntry* entry = find_resource_entry(instance, ResourceId{240, {}}, resource_id_of(name));
  // A dialog with no DLGINIT resource counts as success.
  if (!entry) return true;
  std::vector<DialogInitEntry> entries;
  if (!parse_dialog_init(entry->data, entry->size, entries)) return false;
  for (const DialogInitEntry& item : entries) {
    const HWND control = GetDlgItem(dialog, item.control_id);
    // Stops at the first missing control; strings for earlier entries have already been added.
    if (!control) return false;
    send_message(control, item.message, 0, reinterpret_cast<LPARAM>(item.text.c_str()), Charset::ansi);
  }
  return true;
}

}  // namespace vwin::user
