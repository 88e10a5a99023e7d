// A screenshot as the UI scripts take one: a 300 x 250 dialog-unit dialog of the usual controls
// ("MS Shell Dlg" 8) rendered in the classic look (every pending paint first) and encoded as PNG.
// The dialog's text changes before each picture, so every iteration really repaints.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "automation/automation.h"
#include "base/base.h"
#include "gdi/gdi.h"
#include "temp_machine.h"
#include "winuser.h"

namespace {

// A DLGTEMPLATE with its items, written word by word as the resource compiler lays it out.
class TemplateWriter {
 public:
  // Writes the fixed DLGTEMPLATE header in order: style, extended style, item count, then x, y, cx
  // and cy, then the menu, class and caption strings, then the font. Every field is pushed as
  // 16-bit words, so each DWORD takes two slots.
  TemplateWriter(DWORD style, short cx, short cy, std::u16string_view caption) {
    // DS_SETFONT is what makes the dialog manager read the point size and face name written last;
    // without it those words would be taken as the start of the first item.
    dword(style | DS_SETFONT);
    dword(0);
    // Remembers the slot of the item count, which starts at zero, so that item() can raise it
    // after the header is written.
    count_at_ = words_.size();
    word(0);
    for (short value : {short{0}, short{0}, cx, cy}) word(static_cast<WORD>(value));
    word(0);  // no menu
    word(0);  // the dialog class
    text(caption);
    // Point size 8, as the face name that follows expects.
    word(8);
    text(u"MS Shell Dlg");
  }
  void item(std::u16string_view class_name, std::u16string_view title, DWORD style, short x, short y, short cx,
            short cy, WORD id) {
    // The index counts WORDs, so an odd count means the next item would sit 2 bytes past a DWORD
    // boundary; one padding word fixes that.
    if (words_.size() % 2) word(0);  // items start on a DWORD boundary
    // Every item gets WS_CHILD and WS_VISIBLE added, so callers pass only the control-specific
    // styles.
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);
    for (short value : {x, y, cx, cy}) word(static_cast<WORD>(value));
    word(id);
    // Class and title go in as null-terminated strings rather than ordinals; an empty title still
    // writes its terminating 0.
    text(class_name);
    text(title);
    word(0);  // no creation data
    // Keeps the header's item count equal to the number of items written; the fifteen calls below
    // leave it at 15.
    ++words_[count_at_];
  }
  // Points into words_, so the pointer holds only while this writer lives and no further item()
  // call reallocates the vector.
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void word(WORD value) { words_.push_back(value); }
  void dword(DWORD value) {
    word(static_cast<WORD>(value & 0xFFFF));
    word(static_cast<WORD>(value >> 16));
  }
  // Each UTF-16 unit becomes one word, followed by a 0 terminator, as the template's string fields
  // require.
  void text(std::u16string_view value) {
    for (char16_t unit : value) word(unit);
    word(0);
  }
  std::vector<WORD> words_;
  std::size_t count_at_ = 0;
};

// settings_proc addresses controls by the ids chosen here (102, 103, 105, 106, 108 and 109), so
// the two must change together.
TemplateWriter settings_dialog() {
  TemplateWriter dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 300, 250, u"Printer Settings");
  dialog.item(u"Button", u"Document Setting", BS_GROUPBOX, 7, 7, 286, 90, 100);
  dialog.item(u"Static", u"Printer name:", SS_LEFT, 15, 22, 60, 8, 101);
  dialog.item(u"Edit", u"Thermal Receipt Printer", WS_BORDER | ES_AUTOHSCROLL, 80, 20, 150, 14, 102);
  dialog.item(u"Button", u"Print all text as graphics", BS_AUTOCHECKBOX, 15, 42, 120, 10, 103);
  dialog.item(u"Button", u"Zoom printing", BS_AUTOCHECKBOX, 15, 56, 120, 10, 104);
  dialog.item(u"Button", u"Normal", BS_AUTORADIOBUTTON | WS_GROUP, 150, 42, 60, 10, 105);
  dialog.item(u"Button", u"Rotate by 180 degrees", BS_AUTORADIOBUTTON, 150, 56, 100, 10, 106);
  dialog.item(u"Static", u"Paper size:", SS_RIGHT, 15, 76, 60, 8, 107);
  // For a drop-down list, cy covers the opened list as well, so 80 leaves room for the entries
  // added at init.
  dialog.item(u"ComboBox", u"", CBS_DROPDOWNLIST | WS_VSCROLL, 80, 74, 150, 80, 108);
  dialog.item(u"ListBox", u"", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 7, 105, 140, 110, 109);
  dialog.item(u"Static", u"The driver keeps its log in the folder below.", SS_LEFT | SS_SUNKEN, 155, 105, 138, 40, 110);
  dialog.item(u"Edit", u"C:\\ORVADriverlog\\ThermalWvx3364", WS_BORDER | ES_READONLY, 155, 152, 138, 14, 111);
  dialog.item(u"Button", u"OK", BS_DEFPUSHBUTTON, 133, 229, 50, 14, IDOK);
  dialog.item(u"Button", u"Cancel", BS_PUSHBUTTON, 188, 229, 50, 14, IDCANCEL);
  dialog.item(u"Button", u"Apply", BS_PUSHBUTTON | WS_DISABLED, 243, 229, 50, 14, 112);
  return dialog;
}

// Handles only WM_INITDIALOG. Returning FALSE for every other message leaves it to the default
// dialog processing, and TRUE at init lets the system set the initial focus.
INT_PTR CALLBACK settings_proc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  for (const char16_t* paper : {u"Roll Paper 80 x 297 mm", u"Roll Paper 58 x 297 mm"})
    SendDlgItemMessageW(dialog, 108, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(paper));
  // The combo box has no sort style, so index 0 is the first string added, the 80 mm roll.
  SendDlgItemMessageW(dialog, 108, CB_SETCURSEL, 0, 0);
  for (int line = 1; line <= 12; ++line) {
    const std::u16string text = u"Log entry " + vwin::to_utf16(std::to_string(line));
    // The list box copies the string, so the temporary text can go out of scope once each call
    // returns.
    SendDlgItemMessageW(dialog, 109, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  CheckDlgButton(dialog, 103, BST_CHECKED);
  // Checks 105 and clears 106, the two buttons of the group that WS_GROUP starts at 105.
  CheckRadioButton(dialog, 105, 106, 105);
  return TRUE;
}

void BM_DialogScreenshotToPng(benchmark::State& state) {
  // Declared first so that it outlives the dialog; the window is destroyed at the end while the
  // machine still exists.
  const vwin::testing::TempMachine machine;
  const TemplateWriter dialog_template = settings_dialog();
  const HWND dialog = CreateDialogIndirectParamW(nullptr, dialog_template.get(), nullptr, settings_proc, 0);
  if (!dialog) {
    state.SkipWithError("the dialog could not be created");
    return;
  }
  std::size_t png_bytes = 0;
  int round = 0;
  for (auto _ : state) {
    // Round 1 sets "Receipt Printer 1", round 2 "Receipt Printer 2", and so on, so no two pictures
    // see the same text and none can reuse an earlier paint.
    const std::u16string name = u"Receipt Printer " + vwin::to_utf16(std::to_string(++round));
    SetDlgItemTextW(dialog, 102, name.c_str());
    std::string error;
    const auto picture = vwin::user::render_window(dialog, error);
    // A failed render skips the encoder, and the message that render_window put in error is
    // reported.
    const auto png = picture ? vwin::gdi::encode_png(*picture) : std::nullopt;
    if (!png) {
      state.SkipWithError(error.c_str());
      break;
    }
    png_bytes = png->size();
    benchmark::DoNotOptimize(png->data());
  }
  // The rectangle is in pixels, converted from the template's dialog units through the dialog
  // font, and is read after the loop so it describes the window that was pictured.
  RECT size{};
  GetWindowRect(dialog, &size);
  state.counters["width_px"] = size.right - size.left;
  state.counters["height_px"] = size.bottom - size.top;
  state.counters["png_bytes"] = static_cast<double>(png_bytes);
  DestroyWindow(dialog);
}

}  // namespace

BENCHMARK(BM_DialogScreenshotToPng)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
