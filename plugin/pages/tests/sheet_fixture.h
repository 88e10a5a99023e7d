// The fixture of every page test: a page of the plug-in hosted in a real property sheet, as the host shows
// it. The sheet runs modally while the test's steps act on it one by one through the user simulator (a
// step that opens a modal dialog returns when that dialog has ended; the steps after it run inside the
// dialog). The host's sheet callback records its calls. A page's own fixture derives from it and adds
// the page's record, its sheet context and its own opening; the steps use the readers and actions below.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/tests/startup_fixture.h"
#include "prsht.h"
#include "windef.h"

// One call of the host's sheet callback.
struct HostCall {
  HANDLE sheet;
  UINT function;
  LPARAM lParam1;
  LPARAM lParam2;
  bool operator==(const HostCall&) const = default;
};

class PageSheetTest : public PluginMachineTest {
 protected:
  using Step = std::function<void()>;

  explicit PageSheetTest(const vwin::testing::MachineSpec& spec = {});
  ~PageSheetTest() override;

  // Runs a sheet titled `caption` with the pages (page records as DescribePage makes them); the steps run while the
  // sheet waits for the person, the last of them ends it. Returns the sheet's result.
  INT_PTR RunSheet(std::vector<PROPSHEETPAGEW> pages, LPCWSTR caption, std::vector<Step> steps);
  // Runs a sheet the test made (its pages already created); `sheetOf` finds the sheet for the steps.
  INT_PTR RunSheet(PROPSHEETHEADERW& header, std::vector<Step> steps, std::function<HWND()> sheetOf = nullptr);

  // Makes `file` (in the per-user data folder) the current language file with the given text.
  void UseLanguage(std::u16string_view file, std::u16string_view text);

  static HANDLE HostSheetHandle() { return reinterpret_cast<HANDLE>(0x4242); }
  // Records the call and answers 1.
  static LONG_PTR CALLBACK HostCallback(HANDLE sheet, UINT function, LPARAM lParam1, LPARAM lParam2);
  static std::vector<HostCall>& HostCalls();

 public:  // for the steps, which run inside the sheet
  // The running sheet, its current page, and the modal dialog open over it (nullptr when none).
  static HWND Sheet();
  static HWND Page();
  static HWND Dialog();
  // A control of the open dialog, or of the current page when no dialog is open; a control of the page.
  static HWND Item(int id);
  static HWND PageItem(int id);

  static std::u16string TextOf(HWND window);
  static std::u16string ItemText(int id) { return TextOf(Item(id)); }
  static bool Checked(int id);
  static bool Enabled(int id);
  static bool ApplyEnabled();
  // A combo box's entries, the index of its selection (CB_ERR when none) and its selected text.
  static std::vector<std::u16string> Entries(int id);
  static int Selection(int id);
  static std::u16string SelectedText(int id);
  static int SliderPos(int id);
  // The edit field of a drop-down combo box.
  static HWND ComboEdit(int id);
  static std::vector<std::u16string> TabTitles(HWND sheet = Sheet());
  static std::u16string Decimal(int value);
  // The tooltip window owned by `owner` (nullptr when none), and its text for `control`.
  static HWND TooltipOf(HWND owner);
  static std::u16string TipText(HWND tip, HWND control);

  // The person's actions.
  static void Click(int id);
  static void Choose(int id, std::u16string_view entry);
  static void SetCheck(int id, bool checked);
  static void TypeInto(int id, std::u16string_view text);
  static void TypeInto(HWND edit, std::u16string_view text);
  // Selects the whole text of an edit and types `text` over it (an empty text deletes it), as a person
  // replaces a number: its first digit replaces the selection.
  static void ReplaceText(int id, std::u16string_view text);
  static void Press(UINT key, std::initializer_list<UINT> modifiers = {});
  // Drags a slider's thumb to a point of its client area.
  static void DragThumb(int id, POINT client);
  static void PressButton(int button);
  static void ClickTab(int index, HWND sheet = Sheet());
  // Makes a window (the current page by default) and its children paint again now.
  static void Repaint(HWND window = Page());

  // A control's rectangle in its dialog's client coordinates, and a template rectangle (x, y, width,
  // height in dialog units) converted as the dialog converts it.
  static RECT PlaceOf(HWND control);
  static RECT TemplatePlace(HWND dialog, const RECT& dialogUnits);
};
