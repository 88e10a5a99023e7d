// The Main page's paper list: the values of the host's form option (DMPUB_FORMNAME), in order, so a
// list index is the option's value index. A choice is stored in the option (and the host told) and by
// name in paperSizeName, which selects the same form the next time the page opens.
#include "pages/main_page.h"
#include "pages/main_page_parts.h"
#include "printoem.h"
#include "winuser.h"

namespace {

// The static_assert in StorePaperChoice ties this to the WCHAR count of paperSizeName, so
// StoreFieldText keeps at most 31 units of a paper name and always leaves a terminating zero.
constexpr DWORD kPaperNameCapacity = 32;

// Yields the pData of the selected parameter, or null when the item has no type, the type has no
// parameters, or Sel is outside 0 to Count - 1 (a negative Sel included).
LPCWSTR SelectionText(const OPTITEM& item) {
  const POPTTYPE type = item.pOptType;
  if (!type || !type->pOptParam || item.Sel < 0 || item.Sel >= type->Count) return nullptr;
  return type->pOptParam[item.Sel].pData;
}

// With wParam -1, CB_SELECTSTRING searches the whole list from the top and selects the first item
// whose text begins with `text`, ignoring case; when nothing matches, the current selection stays
// as it was.
void SelectBeginningWith(HWND list, LPCWSTR text) {
  SendMessageW(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
}

}  // namespace

// The pointers point into the host's own option array, so writing through them changes the host's
// items; the vector is empty when there is no common record or it has no items.
std::vector<OPTITEM*> FormItems(const DocSheetContext& sheet) {
  std::vector<OPTITEM*> forms;
  const POEMCUIPPARAM host = sheet.cuiParam;
  if (!host || !host->pDrvOptItems) return forms;
  for (DWORD i = 0; i < host->cDrvOptItems; ++i)
    if (host->pDrvOptItems[i].DMPubID == DMPUB_FORMNAME) forms.push_back(&host->pDrvOptItems[i]);
  return forms;
}

void FillPaperList(const MainPage& page) {
  const HWND list = GetDlgItem(page.window, IDC_MAIN_PAPER);
  // The list is emptied first so that filling it again when the page reopens does not add the
  // papers twice.
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  const std::vector<OPTITEM*> forms = FormItems(page.sheet);
  for (const OPTITEM* form : forms) {
    if (!form->pOptType || !form->pOptType->pOptParam) continue;
    for (WORD value = 0; value < form->pOptType->Count; ++value)
      SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(form->pOptType->pOptParam[value].pData));
  }
  // A stored paper name wins; the host's selection is used only when paperSizeName is empty.
  const std::u16string stored = FieldText(page.record.paperSizeName);
  if (!stored.empty()) {
    SelectBeginningWith(list, stored.c_str());
    return;
  }
  // Each form item with a selection selects in turn, so the last such item decides what the list
  // shows.
  for (const OPTITEM* form : forms)
    if (LPCWSTR text = SelectionText(*form)) SelectBeginningWith(list, text);
}

void SelectHostPapers(const MainPage& page) {
  const HWND list = GetDlgItem(page.window, IDC_MAIN_PAPER);
  for (const OPTITEM* form : FormItems(page.sheet))
    if (LPCWSTR text = SelectionText(*form)) SelectBeginningWith(list, text);
}

void StorePaperChoice(const MainPage& page) {
  const HWND list = GetDlgItem(page.window, IDC_MAIN_PAPER);
  // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected; the form items are then left alone.
  const LRESULT chosen = SendMessageW(list, CB_GETCURSEL, 0, 0);
  if (chosen >= 0) {
    // `host` is not null inside the loop, because FormItems returns items only when cuiParam is
    // set.
    const POEMCUIPPARAM host = page.sheet.cuiParam;
    for (OPTITEM* form : FormItems(page.sheet)) {
      form->Sel = static_cast<LONG>(chosen);
      form->Flags |= OPTIF_CHANGED;
      if (page.sheet.hostUi) page.sheet.hostUi->DrvUpdateUISetting(host->poemuiobj, form, 0, OEMCUIP_DOCPROP);
    }
  }
  static_assert(sizeof(page.record.paperSizeName) / sizeof(WCHAR) == kPaperNameCapacity);
  // With no selection, ComboItemText gives an empty text, which zeroes paperSizeName, so the next
  // FillPaperList falls back to the host's selection.
  StoreFieldText(page.record.paperSizeName, ComboItemText(list, chosen));
}

// Both lists answer true for every notification code, so the caller's other handlers never see
// them. A paper change is stored and sent to the host at once. A language change only enables
// Apply; ApplyLanguageChoice reads the list at PSN_APPLY.
bool HandleListCommand(const MainPage& page, int id, int code) {
  if (id == IDC_MAIN_PAPER) {
    if (code != CBN_SELCHANGE) return true;
    StorePaperChoice(page);
    MarkChanged(page);
    return true;
  }
  if (id == IDC_MAIN_LANGUAGE) {
    if (code == CBN_SELCHANGE) MarkChanged(page);
    return true;
  }
  return false;
}
