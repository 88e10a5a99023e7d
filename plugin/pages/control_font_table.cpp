// The table: one row per character 0x20..0x7F with its command text as the file holds it; Edit (or a double
// click) opens the translator on the selected row, Delete empties its command, OK writes every row that has
// a command into a new file in place of the old one.
#include "pages/control_font_table.h"

#include <iterator>

#include "commctrl.h"
#include "core/command_text.h"
#include "core/plugin_state.h"
#include "pages/control_font_file.h"
#include "text/text_lookup.h"
#include "winuser.h"

namespace {

// These values are the list view subitem numbers and also the indexes into kColumns.
enum Column : int { kCharColumn, kHexColumn, kCommandColumn };

struct ColumnShape {
  const WCHAR* title;
  int width;
};
constexpr ColumnShape kColumns[] = {{u"Char", 50}, {u"Hex", 50}, {u"Command", 450}};

constexpr WCHAR kDriverName[] = u"Thermal Printer Driver";
constexpr WCHAR kCommandTooLong[] = u"Command length error";
constexpr WCHAR kNotWritten[] = u"Please check if user has administrator privileges!";

HWND TableList(HWND dialog) {
  return GetDlgItem(dialog, IDC_CONTROL_TABLE_LIST);
}

// At most kControlCommandTextCapacity units are read, terminator included, so a longer cell comes
// back cut, as a file read would be.
std::u16string CellText(HWND list, int row, int column) {
  WCHAR text[kControlCommandTextCapacity] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = static_cast<int>(kControlCommandTextCapacity);
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

void SetCellText(HWND list, int row, int column, const std::u16string& text) {
  // LVITEMW takes a non-const pointer, so the text is copied into a buffer the list may point at.
  std::u16string copy = text;
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = copy.data();
  SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void InsertColumns(HWND list) {
  for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<WCHAR*>(kColumns[i].title);
    column.cx = kColumns[i].width;
    column.iSubItem = i;
    ListView_InsertColumn(list, i, &column);
  }
}

// Rows are inserted in code order, so row = code - 0x20; 'A' (0x41) lands on row 33. The path is
// fetched once, and each row's command is then read from the file.
void FillRows(HWND list) {
  const std::u16string path = ControlFontFilePath();
  for (WCHAR code = kFirstControlCharacter; code <= kLastControlCharacter; ++code) {
    const int row = code - kFirstControlCharacter;
    WCHAR character[2] = {code, 0};
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = character;
    ListView_InsertItem(list, &item);
    SetCellText(list, row, kHexColumn, ControlCharacterKey(code));
    SetCellText(list, row, kCommandColumn, ReadControlCommand(path, code));
  }
}

void OpenTable(HWND dialog) {
  // The translator's length message comes from the language file; the device sheet does not load it.
  MessageTexts().Load(static_cast<std::size_t>(MessageText::operationError1));
  SetDlgItemTextW(dialog, IDC_CONTROL_TABLE_DRIVER, kDriverName);
  const HWND list = TableList(dialog);
  // Any earlier rows are cleared before the columns and the 96 rows are added.
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  InsertColumns(list);
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
  FillRows(list);
}

int SelectedRow(HWND dialog) {
  return ListView_GetNextItem(TableList(dialog), -1, LVNI_SELECTED);
}

// After an edit: the selected row (from the third row on, with the row above it) in view, the list focused.
void ShowRow(HWND dialog, int row) {
  const HWND list = TableList(dialog);
  // FALSE asks for the item to be fully visible, not just partly.
  SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row >= 2 ? row - 1 : row), FALSE);
  SetFocus(list);
}

void EditRow(HWND dialog) {
  const int row = SelectedRow(dialog);
  if (row < 0) return;
  const HWND list = TableList(dialog);
  const std::u16string text = CellText(list, row, kCommandColumn);
  // The buffer holds size / 2 + 1 bytes: "1B 40 " (6 units) gets room for 4 bytes.
  std::vector<BYTE> bytes(text.size() / 2 + 1, 0);
  const int count = ParseCommandText(text.c_str(), static_cast<int>(text.size()), bytes.data());
  // A command over kControlCommandLimit (128) bytes is refused with the fixed English message
  // before the translator opens.
  if (count > kControlCommandLimit) {
    ShowMessage(dialog, kCommandTooLong, Message(MessageText::error), MB_OK);
    return;
  }
  // Trimmed to the parsed count, so the translator gets only the command bytes.
  bytes.resize(static_cast<std::size_t>(count));
  ControlCharacter edited{CellText(list, row, kCharColumn), CellText(list, row, kHexColumn), std::move(bytes)};
  if (RunControlFontTranslator(dialog, edited) == IDOK) {
    // Three units per byte plus the terminator: two bytes give 7 units, "1B 40 " and the null.
    std::vector<WCHAR> shown(edited.command.size() * 3 + 1, 0);
    FormatCommandBytes(edited.command.data(), static_cast<int>(edited.command.size()), shown.data());
    SetCellText(list, row, kCommandColumn, shown.data());
  }
  // Runs after Cancel too, so the row stays in view and the list regains focus either way.
  ShowRow(dialog, row);
}

void DeleteRowCommand(HWND dialog) {
  const int row = SelectedRow(dialog);
  if (row < 0) return;
  // Only the cell is cleared; the file changes only when OK writes the whole table.
  SetCellText(TableList(dialog), row, kCommandColumn, u"");
  ShowRow(dialog, row);
}

// OK: every row with a command written; the dialog stays open (after the message) when the file could not
// be replaced.
bool WriteTable(HWND dialog) {
  const HWND list = TableList(dialog);
  std::vector<ControlCommand> commands;
  // Rows with an empty command are left out, so their keys vanish from the rewritten file; each
  // key comes from the Hex column.
  for (int row = 0; row < ListView_GetItemCount(list); ++row) {
    std::u16string text = CellText(list, row, kCommandColumn);
    if (!text.empty()) commands.push_back(ControlCommand{CellText(list, row, kHexColumn), std::move(text)});
  }
  if (WriteControlTable(ControlFontFilePath(), commands)) return true;
  ShowMessage(dialog, kNotWritten, Message(MessageText::error), MB_OK | MB_ICONERROR);
  return false;
}

INT_PTR OnCommand(HWND dialog, int control) {
  switch (control) {
    case IDC_CONTROL_TABLE_EDIT:
      EditRow(dialog);
      return TRUE;
    case IDC_CONTROL_TABLE_DELETE:
      DeleteRowCommand(dialog);
      return TRUE;
    case IDOK:
      // EndDialog runs only after a successful write, so IDOK from RunControlFontTable means the
      // file was replaced.
      if (WriteTable(dialog)) EndDialog(dialog, IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

INT_PTR RunControlFontTable(HWND owner) {
  return DialogBoxParamW(PluginModule(), MAKEINTRESOURCEW(IDD_CONTROL_FONT_TABLE), owner, ControlFontTableProc, 0);
}

INT_PTR CALLBACK ControlFontTableProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OpenTable(dialog);
      return TRUE;
    case WM_COMMAND:
      return OnCommand(dialog, LOWORD(wParam));
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // A double click on the list edits the selected row, as the Edit button does; the
      // notification result is not used, so FALSE is returned.
      if (header->idFrom == IDC_CONTROL_TABLE_LIST && header->code == NM_DBLCLK) EditRow(dialog);
      return FALSE;
    }
    default:
      return FALSE;
  }
}
