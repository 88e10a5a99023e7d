// A page of the plug-in hosted in a real property sheet, as the host shows it: the sheet runs modally while
// the test's steps act on it one by one through the user simulator (a step that opens a modal dialog
// returns when that dialog has ended; the steps after it run inside the dialog). The host's sheet callback
// records its calls. OperationSheetTest hosts the Operation page on a document sheet context whose
// OEMUIPSPARAM holds a real 1980-byte private settings record.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/private_settings.h"
#include "core/sheet_context.h"
#include "core/tests/startup_fixture.h"
#include "prsht.h"
#include "windef.h"

// One call of the host's sheet callback.
struct HostCall {
  HANDLE sheet;
  UINT function;
  LPARAM lParam1;
  LPARAM lParam2;
};

class PageSheetTest : public PluginMachineTest {
 protected:
  using Step = std::function<void()>;

  PageSheetTest();
  // Runs a sheet with the one page; the steps run while the sheet waits for the person, the last of them
  // ends it. Returns the sheet's result.
  INT_PTR RunSheet(WORD dialogId, LPCWSTR title, DLGPROC dialogProc, LPARAM sheetContext, std::vector<Step> steps);

  // Makes `file` (in the per-user data folder) the current language file with the given text.
  void UseLanguage(std::u16string_view file, std::u16string_view text);

  static HANDLE HostSheetHandle() { return reinterpret_cast<HANDLE>(0x4242); }
  static LONG_PTR CALLBACK HostCallback(HANDLE sheet, UINT function, LPARAM lParam1, LPARAM lParam2);
  static std::vector<HostCall>& HostCalls();

 public:  // for the steps, which run inside the sheet
  static HWND Sheet();
  static HWND Page();
  static HWND PageItem(int id);
  static std::u16string TextOf(HWND window);
  static bool ApplyEnabled();
  static void PressButton(int button);
  // Makes a window paint again now.
  static void Repaint(HWND window);
  // A control's rectangle in its dialog's client coordinates, and a template rectangle (x, y, width,
  // height in dialog units) converted as the dialog converts it.
  static RECT PlaceOf(HWND control);
  static RECT TemplatePlace(HWND dialog, const RECT& dialogUnits);
};

class OperationSheetTest : public PageSheetTest {
 protected:
  using RecordBytes = std::array<BYTE, kPrivateSettingsSize>;

  void SetUp() override;
  // Loads the texts the document sheet's start loads for the page, then runs the sheet.
  INT_PTR RunOperationSheet(std::vector<Step> steps);
  RecordBytes Bytes() const;

  PrivateSettings record_{};
  OEMUIPSPARAM uiParam_{};
  DocSheetContext context_{};

 public:
  // Clicks the event's button on the page; returns when the event dialog has closed.
  static void OpenEvent(int event);
  // The open event dialog and its controls.
  static HWND Dialog();
  static HWND Item(int id);
  static std::u16string ItemText(int id);
  static std::u16string Selected(int list);
  static std::vector<std::u16string> Entries(int list);
  static bool Checked(int button);
  static bool Enabled(int control);
  static void Click(int id);
  static void Choose(int list, std::u16string_view entry);
  static void SetCheck(int button, bool checked);
  // Selects the whole text of an edit and types `text` over it (an empty text deletes it), as a person
  // replaces a number: its first digit replaces the selection.
  static void ReplaceText(int edit, std::u16string_view text);
};
