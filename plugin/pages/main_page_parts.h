// The Main page's parts, shared by the files that implement the page: the page's window with its sheet
// and the private settings record it edits, and the steps each file provides.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compstui.h"
#include "core/private_settings.h"
#include "core/sheet_context.h"
#include "windef.h"

struct MainPage {
  HWND window;
  DocSheetContext& sheet;
  PrivateSettings& record;
};

// The page of a window whose WM_INITDIALOG stored its sheet context; nullopt before that, or when the
// sheet has no private settings record.
std::optional<MainPage> MainPageOf(HWND window);
// Tells the sheet that the page has changes (the Apply button becomes available).
void MarkChanged(const MainPage& page);
void EnableControls(HWND window, std::initializer_list<int> ids, bool enable);
bool IsChecked(HWND window, int id);
void SetChecked(HWND window, int id, bool checked);
// A text of a field of the record, and a text stored into one (zeroed first, cut to fit).
template <std::size_t N>
std::u16string FieldText(const WCHAR (&field)[N]) {
  std::size_t length = 0;
  while (length < N && field[length] != 0) ++length;
  return std::u16string(field, length);
}
template <std::size_t N>
void StoreFieldText(WCHAR (&field)[N], std::u16string_view text) {
  for (std::size_t i = 0; i < N; ++i) field[i] = i < text.size() && i < N - 1 ? text[i] : u'\0';
}
// The text of a combo box item (empty for no item).
std::u16string ComboItemText(HWND combo, LRESULT index);

// Texts (main_page_texts.cpp): the control labels and tooltips of the loaded "LAYOUT" texts.
void SetMainControlTexts(HWND window);
void AttachMainTooltips(HWND window);
// The "LAYOUT" texts, the "GPD" texts and every message text read again (the page's repaint).
void ReloadMainTexts();

// Languages (main_page_languages.cpp).
void PrepareLanguageList();  // the list file and every language file it names, in the per-user folder
void FillLanguageList(HWND combo);
void ApplyLanguageChoice(HWND combo);

// Paper (main_page_paper.cpp): the host's form items (DMPUB_FORMNAME).
std::vector<OPTITEM*> FormItems(const DocSheetContext& sheet);
void FillPaperList(const MainPage& page);
// Selects, for each form item, the first paper that begins with the text of the item's selection.
void SelectHostPapers(const MainPage& page);
// The list's selection into each form item (the host is told) and into paperSizeName.
void StorePaperChoice(const MainPage& page);
// A new choice in the paper list (stored at once) or the language list (applied with the sheet).
bool HandleListCommand(const MainPage& page, int id, int code);

// Document settings (main_page_layout.cpp): print as graphics, zoom, rotation.
// The opening shows rotation and scale first, then (after the driver log) zoom and print as graphics.
void ShowLayoutSettings(const MainPage& page);
void ShowZoomAndAsGraphics(const MainPage& page);
bool HandleLayoutCommand(const MainPage& page, int id, int code);
// PSN_SETACTIVE's part: print as graphics locked while zoom, rotation or a watermark is on.
void RefreshAsGraphicsLock(const MainPage& page);

// Driver log (main_page_log.cpp).
void ShowLogSettings(const MainPage& page);
bool HandleLogCommand(const MainPage& page, int id, int code);

// Notifications (main_page_notify.cpp).
INT_PTR HandleMainNotification(const MainPage& page, const NMHDR& header);
