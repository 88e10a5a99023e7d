// The Download page as a person uses it: the page as it opens; logos added, selected, converted and deleted
// with their settings following their rows; the preview files' life; the limits of Add; the file and logo
// downloads as they reach the printer's port; and pictures that cannot be sent, which leave the printer
// untouched with a message.
#include "pages/download_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/automation.h"
#include "commctrl.h"
#include "core/plugin_state.h"
#include "fileapi.h"
#include "handleapi.h"
#include "imaging/logo_pack.h"
#include "imaging/logo_preview.h"
#include "pages/download_page_model.h"
#include "pages/tests/download_sheet_fixture.h"
#include "prsht.h"
#include "wingdi.h"

namespace {

using namespace download_testing;
namespace sim = vwin::user::sim;
using Messages = std::vector<std::u16string>;

constexpr int kModeRadios[] = {IDC_DOWNLOAD_ORIGINAL, IDC_DOWNLOAD_MONO, IDC_DOWNLOAD_GRAY};
constexpr int kMethodRadios[] = {IDC_DOWNLOAD_NONE, IDC_DOWNLOAD_DITHER_M3, IDC_DOWNLOAD_DITHER_M4,
                                 IDC_DOWNLOAD_DIFFUSE};

// Turns file bytes into a string so they can be compared with, and appended to, what Received
// returns.
std::string Text(const FileBytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) out.push_back(static_cast<char>(value));
  return out;
}

const std::string kOpening = Bytes({0x1B, 0x63, 0x3B, 0x01});
const std::string kTrailer = Bytes({0x0A, 0x1B, 0x63, 0x3B, 0x00});
// A Clear job starts with kOpening and ends with the same five bytes as kTrailer. Every logo job
// below uses that same opening and trailer.
const std::string kClearJob = kOpening + Bytes({0x1C, 0x71, 0x00, 0x00, 0x0A, 0x1B, 0x63, 0x3B, 0x00});

// Which of a group of radio buttons are checked, and which enabled.
std::vector<int> CheckedOf(std::span<const int> ids) {
  std::vector<int> checked;
  for (int id : ids)
    if (PageSheetTest::Checked(id)) checked.push_back(id);
  return checked;
}

// Returns true for an empty span, because no control can disagree.
bool AllEnabled(std::span<const int> ids, bool enabled) {
  for (int id : ids)
    if (PageSheetTest::Enabled(id) != enabled) return false;
  return true;
}

// The row's settings as the controls show them: the checked method and both values.
struct ShownSettings {
  std::vector<int> method;
  int contrast, brightness;
  std::u16string contrastLabel, brightnessLabel;
  bool operator==(const ShownSettings&) const = default;
};

ShownSettings Shown() {
  using T = DownloadSheetTest;
  return {CheckedOf(kMethodRadios), T::SliderPos(IDC_DOWNLOAD_CONTRAST), T::SliderPos(IDC_DOWNLOAD_BRIGHTNESS),
          T::ItemText(IDC_DOWNLOAD_CONTRAST_VALUE), T::ItemText(IDC_DOWNLOAD_BRIGHTNESS_VALUE)};
}

class DownloadPageTest : public DownloadSheetTest {
 protected:
  // Puts one picture of each depth the page treats differently: 1-bit, gray and colour.
  void PutPictures() {
    Put(u"C:\\Logos\\mono.bmp", MonoFile(200, 100));
    Put(u"C:\\Logos\\gray.bmp", GrayFile(60, 30));
    Put(u"C:\\Logos\\photo.bmp", ColourFile(48, 32));
  }
};

TEST_F(DownloadPageTest, ThePageOpensWithAnEmptyListAndTheLogoControlsDisabled) {
  // The mode is set before the page opens, and the first step expects it back at Original.
  DownloadState().mode = kLogoGray;  // a mode left from an earlier page goes back to Original
  RunDownloadSheet(
      {[] {
         EXPECT_EQ(TabTitles(), std::vector<std::u16string>{u"Download"});
         EXPECT_EQ(Rows(), 0);
         const HWND list = PageItem(IDC_DOWNLOAD_LOGO_LIST);
         const int widths[] = {40, 150, 300};
         const WCHAR* titles[] = {u"ID", u"Name", u"Path"};
         for (int column = 0; column < 3; ++column) {
           WCHAR title[32] = {};
           LVCOLUMNW info{};
           info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
           info.pszText = title;
           info.cchTextMax = 32;
           ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&info)));
           EXPECT_EQ(std::u16string(title), titles[column]);
           EXPECT_EQ(info.cx, widths[column]);
           EXPECT_EQ(info.fmt & 3, LVCFMT_LEFT);
         }
         EXPECT_TRUE(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
         EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
         EXPECT_EQ(CheckedOf(kModeRadios), std::vector<int>{IDC_DOWNLOAD_ORIGINAL});
         EXPECT_EQ(CheckedOf(kMethodRadios), std::vector<int>{IDC_DOWNLOAD_NONE});
         EXPECT_EQ(DownloadState().mode, kLogoOriginal);
         EXPECT_TRUE(AllEnabled(kModeRadios, false));
         EXPECT_TRUE(AllEnabled(kMethodRadios, false));
         // EnabledOf returns the enabled subset in the order given. Only the four file and list
         // buttons are live before any row exists.
         EXPECT_EQ(
             EnabledOf({IDC_DOWNLOAD_CONTRAST, IDC_DOWNLOAD_BRIGHTNESS, IDC_DOWNLOAD_FILE_SEND, IDC_DOWNLOAD_ALL,
                        IDC_DOWNLOAD_FILE_BROWSE, IDC_DOWNLOAD_ADD, IDC_DOWNLOAD_DELETE, IDC_DOWNLOAD_CLEAR}),
             (std::vector<int>{IDC_DOWNLOAD_FILE_BROWSE, IDC_DOWNLOAD_ADD, IDC_DOWNLOAD_DELETE, IDC_DOWNLOAD_CLEAR}));
         for (int trackbar : {IDC_DOWNLOAD_CONTRAST, IDC_DOWNLOAD_BRIGHTNESS}) {
           EXPECT_EQ(SendMessageW(PageItem(trackbar), TBM_GETRANGEMIN, 0, 0), -100);
           EXPECT_EQ(SendMessageW(PageItem(trackbar), TBM_GETRANGEMAX, 0, 0), 100);
           EXPECT_EQ(SendMessageW(PageItem(trackbar), TBM_GETPAGESIZE, 0, 0), 20);
           EXPECT_EQ(SendMessageW(PageItem(trackbar), TBM_GETLINESIZE, 0, 0), 1);
         }
         EXPECT_EQ(Shown(), (ShownSettings{{IDC_DOWNLOAD_NONE}, 0, 0, u"0", u"0"}));
         EXPECT_TRUE(GetWindowLongW(PageItem(IDC_DOWNLOAD_FILE_PATH), GWL_STYLE) & ES_READONLY);
         EXPECT_EQ(ItemText(IDC_DOWNLOAD_NOTICE), u"Notice: Select the type of the logos before downloading.");
         // The page registers itself in the plugin state while it is open and clears the entry
         // when the sheet closes, as checked after Cancel.
         EXPECT_EQ(Plugin().openPages.download, Page());
       },
       [] { PressButton(PSBTN_CANCEL); }});
  EXPECT_EQ(Plugin().openPages.download, nullptr);
}

TEST_F(DownloadPageTest, AddedLogosAreNumberedAndTheTypeRadiosFollowTheSelection) {
  PutPictures();
  RunDownloadSheet(
      {[] { AddPicture(u"C:\\Logos\\mono.bmp"); }, [] { AddPicture(u"C:\\Logos\\photo.bmp"); },
       [this] {
         EXPECT_EQ(Rows(), 2);
         EXPECT_EQ(Cell(0, 0), u"1");
         EXPECT_EQ(Cell(0, 1), u"mono.bmp");
         EXPECT_EQ(Cell(0, 2), u"C:\\Logos\\mono.bmp");
         EXPECT_EQ(Cell(1, 0), u"2");
         EXPECT_EQ(Cell(1, 1), u"photo.bmp");
         // In Original mode a preview is written for the colour picture but not for the 1-bit one.
         EXPECT_TRUE(FileExists(u"C:\\Logos\\photoTemp.bmp")) << "Original writes a preview too";
         EXPECT_FALSE(FileExists(u"C:\\Logos\\monoTemp.bmp")) << "not of a 1-bit picture";
         EXPECT_TRUE(AllEnabled(kModeRadios, false)) << "no row is selected";
         ClickRow(1);
       },
       [] {
         EXPECT_EQ(SelectedRow(), 1);
         EXPECT_TRUE(AllEnabled(kModeRadios, true));
         EXPECT_TRUE(AllEnabled(kMethodRadios, false)) << "Original";
         EXPECT_EQ(EnabledOf({IDC_DOWNLOAD_CONTRAST, IDC_DOWNLOAD_BRIGHTNESS, IDC_DOWNLOAD_ALL}), std::vector<int>{});
         // Clicking below the last row clears the selection, and with it the type radios are
         // disabled.
         ClickBelowRows();
       },
       [] {
         EXPECT_EQ(SelectedRow(), -1);
         EXPECT_TRUE(AllEnabled(kModeRadios, false));
         PressButton(PSBTN_CANCEL);
       }});
}

TEST_F(DownloadPageTest, ATenthAddIsRefusedBeforeTheFileDialogOpens) {
  for (int i = 1; i <= 10; ++i) Put(u"C:\\Logos\\logo" + Decimal(i) + u".bmp", MonoFile(16, 8));
  std::vector<Step> steps;
  // Each lambda captures its own copy of i, so the nine steps add logo1 through logo9.
  for (int i = 1; i <= 9; ++i) steps.push_back([i] { AddPicture(u"C:\\Logos\\logo" + Decimal(i) + u".bmp"); });
  steps.push_back([] {
    ASSERT_EQ(Rows(), 9);
    TakeMessages();
    // Nine rows is the limit, so this tenth Add is refused with a message before any file dialog
    // opens. The answer prepared for that dialog stays queued.
    AddPicture(u"C:\\Logos\\logo10.bmp");  // the answer stays queued: no dialog takes it
  });
  steps.push_back([] {
    EXPECT_EQ(TakeMessages(), Messages{u"Information: The total counts of the logos is 9,\nplease delete some logos "
                                       u"before selecting another logo!"});
    EXPECT_EQ(vwin::user::shown_message_boxes().size(), 0u);
    EXPECT_EQ(Rows(), 9);
    ClickRow(8);
  });
  steps.push_back([] { Click(IDC_DOWNLOAD_DELETE); });
  steps.push_back([] {
    EXPECT_EQ(Rows(), 8);
    // No answer is prepared here. The dialog takes the one queued by the refused Add, which is why
    // logo10 ends up in row 8.
    Click(IDC_DOWNLOAD_ADD);  // the dialog now opens and takes the answer queued for the tenth Add
  });
  steps.push_back([] {
    EXPECT_EQ(Rows(), 9);
    EXPECT_EQ(Cell(8, 1), u"logo10.bmp");
    EXPECT_EQ(TakeMessages(), Messages{});
    PressButton(PSBTN_CANCEL);
  });
  RunDownloadSheet(std::move(steps));
}

// Adding three logos, giving the second and third their own settings, deleting the first and adding
// another: IDs 1, 2, 3, the settings moved with their rows, the new row with the mode's defaults.
TEST_F(DownloadPageTest, DeleteRenumbersTheRowsAndTheirSettingsMoveWithThem) {
  for (const char16_t* name :
       {u"C:\\Logos\\one.bmp", u"C:\\Logos\\two.bmp", u"C:\\Logos\\three.bmp", u"C:\\Logos\\four.bmp"})
    Put(name, ColourFile(24, 16));
  RunDownloadSheet({[] { AddPicture(u"C:\\Logos\\one.bmp"); }, [] { AddPicture(u"C:\\Logos\\two.bmp"); },
                    [] { AddPicture(u"C:\\Logos\\three.bmp"); }, [] { ClickRow(0); }, [] { Click(IDC_DOWNLOAD_MONO); },
                    [] {
                      // The type radios set one mode for the whole page. Choosing the
                      // transformation gives the selected row the mode's default, DitherM3.
                      EXPECT_EQ(DownloadState().mode, kLogoTransformation);
                      EXPECT_EQ(Shown(), (ShownSettings{{IDC_DOWNLOAD_DITHER_M3}, 0, 0, u"0", u"0"}));
                      EXPECT_TRUE(AllEnabled(kMethodRadios, true));
                      EXPECT_TRUE(Enabled(IDC_DOWNLOAD_ALL));
                      ClickRow(1);
                    },
                    [] { Click(IDC_DOWNLOAD_DITHER_M4); }, [] { Slide(IDC_DOWNLOAD_CONTRAST, 30); },
                    [] { ClickRow(2); }, [] { Click(IDC_DOWNLOAD_DIFFUSE); },
                    [] { Slide(IDC_DOWNLOAD_BRIGHTNESS, -40); },
                    [] {
                      EXPECT_EQ(Shown(), (ShownSettings{{IDC_DOWNLOAD_DIFFUSE}, 0, -40, u"0", u"-40"}));
                      ClickRow(0);
                    },
                    [] {
                      EXPECT_EQ(Shown(), (ShownSettings{{IDC_DOWNLOAD_DITHER_M3}, 0, 0, u"0", u"0"}));
                    },
                    [] { Click(IDC_DOWNLOAD_DELETE); },
                    [this] {
                      EXPECT_EQ(Rows(), 2);
                      EXPECT_EQ(Cell(0, 0), u"1");
                      EXPECT_EQ(Cell(0, 1), u"two.bmp");
                      EXPECT_EQ(Cell(1, 0), u"2");
                      EXPECT_EQ(Cell(1, 1), u"three.bmp");
                      EXPECT_FALSE(FileExists(u"C:\\Logos\\oneTemp.bmp")) << "the deleted row's preview";
                      EXPECT_TRUE(FileExists(u"C:\\Logos\\one.bmp"));
                      EXPECT_TRUE(AllEnabled(kModeRadios, false)) << "no row is selected after Delete";
                      const LogoSettingsList& logos = DownloadState().logos;
                      EXPECT_EQ(logos[0], (LogoSettings{kHalftoneDitherM4, 30, 0}));
                      EXPECT_EQ(logos[1], (LogoSettings{kHalftoneErrorDiffuse, 0, -40}));
                      // The settings of rows two and three moved up one slot each, and the slot
                      // that was last is zeroed.
                      EXPECT_EQ(logos[2], LogoSettings{}) << "zeroed after the new last row";
                      AddPicture(u"C:\\Logos\\four.bmp");
                    },
                    [] {
                      EXPECT_EQ(Cell(2, 0), u"3");
                      ClickRow(0);
                    },
                    [] {
                      EXPECT_EQ(Shown(), (ShownSettings{{IDC_DOWNLOAD_DITHER_M4}, 30, 0, u"30", u"0"}));
                      ClickRow(1);
                    },
                    [] {
                      EXPECT_EQ(Shown(), (ShownSettings{{IDC_DOWNLOAD_DIFFUSE}, 0, -40, u"0", u"-40"}));
                      ClickRow(2);
                    },
                    [] {
                      // The row added after Delete gets the transformation default, because the
                      // page's mode is still the transformation.
                      EXPECT_EQ(Shown(), (ShownSettings{{IDC_DOWNLOAD_DITHER_M3}, 0, 0, u"0", u"0"}));
                      PressButton(PSBTN_CANCEL);
                    }});
}

// The selected row's preview is written again with each setting the person changes.
TEST_F(DownloadPageTest, TheSettingsOfTheSelectedRowRewriteItsPreview) {
  Put(u"C:\\Logos\\photo.bmp", ColourFile(48, 32));
  const auto preview = [this] { return ReadHostFile(machine_.host(u"C:\\Logos\\photoTemp.bmp")); };
  // Runs the converter again after the sheet has closed and reads the file it writes. Closing
  // deletes the previews, so this rebuilds each expected preview from the same settings.
  const auto expected = [this](HalftoneMethod method, int contrast, int brightness) {
    char path[260] = {};
    EXPECT_EQ(ConvertToMonoPreview("C:\\Logos\\photo.bmp", path, method, contrast, brightness), 1);
    return ReadHostFile(machine_.host(u"C:\\Logos\\photoTemp.bmp"));
  };
  FileBytes m3, m4, adjusted, shown;
  RunDownloadSheet({[] { AddPicture(u"C:\\Logos\\photo.bmp"); }, [] { ClickRow(0); }, [] { Click(IDC_DOWNLOAD_MONO); },
                    [&] {
                      m3 = preview();
                      Click(IDC_DOWNLOAD_DITHER_M4);
                    },
                    [&] {
                      m4 = preview();
                      // Choosing a method does not enable Apply here. Releasing a trackbar does,
                      // as the next step checks.
                      EXPECT_FALSE(ApplyEnabled());
                      Slide(IDC_DOWNLOAD_CONTRAST, 60);
                    },
                    [&] {
                      adjusted = preview();
                      EXPECT_TRUE(ApplyEnabled()) << "a released trackbar tells the sheet";
                      EXPECT_EQ(ItemText(IDC_DOWNLOAD_CONTRAST_VALUE), u"60");
                      PressButton(PSBTN_CANCEL);
                    }});
  EXPECT_EQ(m3, expected(kHalftoneDitherM3, 0, 0));
  EXPECT_EQ(m4, expected(kHalftoneDitherM4, 0, 0));
  EXPECT_EQ(adjusted, expected(kHalftoneDitherM4, 60, 0));
  EXPECT_NE(m3, m4);
  EXPECT_NE(m4, adjusted);
}

TEST_F(DownloadPageTest, TheControlsOfARowFollowItsDepthAndTheType) {
  PutPictures();
  RunDownloadSheet({[] { AddPicture(u"C:\\Logos\\photo.bmp"); }, [] { AddPicture(u"C:\\Logos\\mono.bmp"); },
                    [] { ClickRow(0); }, [] { Click(IDC_DOWNLOAD_MONO); },
                    [] {
                      EXPECT_TRUE(AllEnabled(kMethodRadios, true));
                      EXPECT_EQ(EnabledOf({IDC_DOWNLOAD_CONTRAST, IDC_DOWNLOAD_BRIGHTNESS}).size(), 2u);
                      ClickRow(1);
                    },
                    [] {
                      // In transformation mode a 1-bit row has no method or trackbar to set.
                      EXPECT_TRUE(AllEnabled(kMethodRadios, false)) << "a 1-bit picture is shown as it is";
                      EXPECT_EQ(EnabledOf({IDC_DOWNLOAD_CONTRAST, IDC_DOWNLOAD_BRIGHTNESS}).size(), 0u);
                      Click(IDC_DOWNLOAD_GRAY);
                    },
                    [this] {
                      EXPECT_EQ(CheckedOf(kMethodRadios), std::vector<int>{IDC_DOWNLOAD_NONE});
                      EXPECT_TRUE(AllEnabled(kMethodRadios, false)) << "Gray, whatever the depth";
                      EXPECT_EQ(EnabledOf({IDC_DOWNLOAD_CONTRAST, IDC_DOWNLOAD_BRIGHTNESS}).size(), 2u);
                      // Gray writes a preview for the 1-bit picture too, unlike Original.
                      EXPECT_TRUE(FileExists(u"C:\\Logos\\monoTemp.bmp"));
                      EXPECT_TRUE(FileExists(u"C:\\Logos\\photoTemp.bmp"));
                      ClickRow(0);
                    },
                    [] {
                      EXPECT_TRUE(AllEnabled(kMethodRadios, false));
                      Click(IDC_DOWNLOAD_ORIGINAL);
                    },
                    [] {
                      EXPECT_FALSE(Enabled(IDC_DOWNLOAD_ALL));
                      // Switching back to Original resets the selected row's record to
                      // LogoSettings{} and disables Download all.
                      EXPECT_EQ(DownloadState().logos[0], LogoSettings{});
                      PressButton(PSBTN_CANCEL);
                    }});
}

struct ClosingCase {
  const char* name;
  int button;
};

TEST_F(DownloadPageTest, ApplyAndCancelDeleteEveryPreviewAndKeepThePictures) {
  for (const ClosingCase& c : {ClosingCase{"cancel", PSBTN_CANCEL}, ClosingCase{"OK", PSBTN_OK}}) {
    SCOPED_TRACE(c.name);
    PutPictures();
    RunDownloadSheet({[] { AddPicture(u"C:\\Logos\\photo.bmp"); }, [] { AddPicture(u"C:\\Logos\\gray.bmp"); },
                      [] { ClickRow(0); }, [] { Click(IDC_DOWNLOAD_GRAY); },
                      [this] {
                        EXPECT_TRUE(FileExists(u"C:\\Logos\\photoTemp.bmp"));
                        EXPECT_TRUE(FileExists(u"C:\\Logos\\grayTemp.bmp"));
                      },
                      [&] { PressButton(c.button); }});
    // OK and Cancel both delete every row's preview but leave the source pictures in place.
    for (const char16_t* preview : {u"C:\\Logos\\photoTemp.bmp", u"C:\\Logos\\grayTemp.bmp"})
      EXPECT_FALSE(FileExists(preview));
    for (const char16_t* picture : {u"C:\\Logos\\photo.bmp", u"C:\\Logos\\gray.bmp"}) EXPECT_TRUE(FileExists(picture));
  }
}

// The preview box shows the picture stretched over the whole box: a picture white in its left half and
// black in its right half fills the box so.
TEST_F(DownloadPageTest, ThePreviewShowsThePictureStretchedOverTheBox) {
  FileBytes halves = MonoFile(8, 2);
  for (std::size_t row = 0; row < 2; ++row) {
    // The pixel data begins at offset 62, and each 8-pixel 1-bit row takes 4 bytes: one byte of
    // bits, padded to four. 0xF0 sets the first four pixels, and the other three bytes are zeroed.
    halves[62 + row * 4] = 0xF0;
    std::fill_n(halves.begin() + 62 + static_cast<std::ptrdiff_t>(row * 4) + 1, 3, BYTE{0});
  }
  Put(u"C:\\Logos\\halves.bmp", halves);
  // Samples at fractions of the box's client area, so the checks do not depend on the box's size.
  const auto pixel = [](double x, double y) {
    const HWND box = PageItem(IDC_DOWNLOAD_PREVIEW);
    RECT client{};
    GetClientRect(box, &client);
    const HDC dc = GetDC(box);
    const COLORREF colour = GetPixel(dc, static_cast<int>(client.right * x), static_cast<int>(client.bottom * y));
    ReleaseDC(box, dc);
    return colour;
  };
  RunDownloadSheet({[] { AddPicture(u"C:\\Logos\\halves.bmp"); },
                    [&] {
                      // With no row selected, the box shows the system highlight-text colour
                      // instead of a picture.
                      EXPECT_EQ(pixel(0.1, 0.5), GetSysColor(COLOR_HIGHLIGHTTEXT)) << "no row selected";
                      ClickRow(0);
                    },
                    [&] {
                      for (double y : {0.05, 0.5, 0.95}) {
                        EXPECT_EQ(pixel(0.05, y), RGB(255, 255, 255));
                        // The samples at 0.45 and 0.55 sit on either side of the middle. Each half
                        // must cover its own half of the box, so the 8-pixel picture is stretched
                        // and not drawn at its own size.
                        EXPECT_EQ(pixel(0.45, y), RGB(255, 255, 255));
                        EXPECT_EQ(pixel(0.55, y), RGB(0, 0, 0));
                        EXPECT_EQ(pixel(0.95, y), RGB(0, 0, 0));
                      }
                      PressButton(PSBTN_CANCEL);
                    }});
}

struct AddCase {
  const char* name;
  LogoFileFields fields;
  std::size_t cutTo;  // 0 keeps the whole file
  Messages messages;
  int rows;
};

// Add reads the picture's first 62 bytes and refuses what is too large before anything is converted.
TEST_F(DownloadPageTest, AddRefusesPicturesItCannotReadOrThatAreTooLarge) {
  const std::u16string tooLarge =
      u"Error: The image is too big to be selected.\nthe width must be less than 1024 Byte,and the height must be less "
      u"than 768 Byte!";
  const AddCase cases[] = {
      {"1024 x 768 is accepted", {1024, 768, 1}, 0, {}, 1},
      {"1025 x 1", {1025, 1, 1}, 0, {tooLarge}, 0},
      {"1 x 769", {1, 769, 24}, 0, {tooLarge}, 0},
      {"declared 100000 x 100000", {100000, 1, 24}, 62, {tooLarge}, 0},  // the height is set below
      {"shorter than 62 bytes", {4, 4, 1}, 40, {u"Error: Failed to get data from the file!"}, 0},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    FileBytes file = LogoFile(c.fields);
    if (c.cutTo) file.resize(c.cutTo);
    // The file is cut to its first 62 bytes, and 0xA0, 0x86, 0x01 are 100000 (0x0186A0) in
    // little-endian order. The refusal therefore comes from the header alone, with no pixel data.
    if (c.fields.width == 100000) file[22] = 0xA0, file[23] = 0x86, file[24] = 0x01;  // height 100000
    Put(u"C:\\Logos\\picture.bmp", file);
    RunDownloadSheet({[] { AddPicture(u"C:\\Logos\\picture.bmp"); },
                      [&] {
                        EXPECT_EQ(TakeMessages(), c.messages);
                        EXPECT_EQ(Rows(), c.rows);
                        PressButton(PSBTN_CANCEL);
                      }});
  }
}

TEST_F(DownloadPageTest, DownloadAllSendsTheListedLogosAsMonochromeLogos) {
  Put(u"C:\\Logos\\mono.bmp", MonoFile(200, 100));
  Put(u"C:\\Logos\\photo.bmp", ColourFile(48, 32));
  FileBytes photoPreview;
  RunDownloadSheet({[] { AddPicture(u"C:\\Logos\\mono.bmp"); }, [] { AddPicture(u"C:\\Logos\\photo.bmp"); },
                    [] { ClickRow(1); }, [] { Click(IDC_DOWNLOAD_MONO); }, [] { Click(IDC_DOWNLOAD_DIFFUSE); },
                    [&] {
                      // The photo's logo is packed from its preview as it stood just before
                      // Download all. The 1-bit picture is packed from its source file.
                      photoPreview = ReadHostFile(machine_.host(u"C:\\Logos\\photoTemp.bmp"));
                      Click(IDC_DOWNLOAD_ALL);
                    },
                    [] {
                      EXPECT_EQ(TakeMessages(), Messages{});
                      PressButton(PSBTN_CANCEL);
                    }});
  LogoData mono, photo;
  ASSERT_TRUE(PackMonoLogo("C:\\Logos\\mono.bmp", mono));
  ASSERT_TRUE(PackMonoLogoBytes(photoPreview, photo));
  EXPECT_EQ(Received(),
            kOpening + Bytes({0x1C, 0x71, 0x02}) + Text(MonoLogoRecord(mono)) + Text(MonoLogoRecord(photo)) + kTrailer);
}

TEST_F(DownloadPageTest, DownloadAllSendsGrayLogosMadeWithEachRowsSettings) {
  Put(u"C:\\Logos\\gray.bmp", GrayFile(60, 30));
  Put(u"C:\\Logos\\mono.bmp", MonoFile(40, 8));
  RunDownloadSheet({[] { AddPicture(u"C:\\Logos\\gray.bmp"); }, [] { AddPicture(u"C:\\Logos\\mono.bmp"); },
                    [] { ClickRow(0); }, [] { Click(IDC_DOWNLOAD_GRAY); }, [] { Slide(IDC_DOWNLOAD_BRIGHTNESS, 25); },
                    [] { ClickRow(1); }, [] { Click(IDC_DOWNLOAD_ALL); }, [] { PressButton(PSBTN_CANCEL); }});
  // Each row is converted with its own brightness: 25 for the gray row and 0 for the 1-bit row.
  // The 1-bit row uses the 1-bit converter. The converter writes the preview's path into
  // `preview`, and that file is then packed.
  const auto grayLogo = [](const char* source, int (*convert)(const char*, char*, int, int), int brightness) {
    char preview[260] = {};
    EXPECT_EQ(convert(source, preview, 0, brightness), 1);
    LogoData logo;
    const HANDLE file = CreateFileA(preview, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_TRUE(PackGrayLogo(file, logo));
    CloseHandle(file);
    return Text(GrayLogoRecord(logo));
  };
  EXPECT_EQ(Received(), kOpening + Bytes({0x1C, 0x72, 0x02}) +
                            grayLogo("C:\\Logos\\gray.bmp", ConvertToGrayPreview8, 25) +
                            grayLogo("C:\\Logos\\mono.bmp", ConvertToGrayPreview1, 0) + kTrailer);
}

// Apply deletes the previews and the repaint writes only the selected row's again: Download all writes
// every row's preview from its settings before sending, so no row is missing.
TEST_F(DownloadPageTest, DownloadAllAfterApplySendsEveryRowAsItsSettingsSay) {
  Put(u"C:\\Logos\\first.bmp", ColourFile(40, 16));
  Put(u"C:\\Logos\\second.bmp", ColourFile(24, 8));
  RunDownloadSheet({[] { AddPicture(u"C:\\Logos\\first.bmp"); }, [] { AddPicture(u"C:\\Logos\\second.bmp"); },
                    [] { ClickRow(0); }, [] { Click(IDC_DOWNLOAD_MONO); }, [] { Click(IDC_DOWNLOAD_DITHER_M4); },
                    [] { Slide(IDC_DOWNLOAD_CONTRAST, 10); },
                    [] {
                      ASSERT_TRUE(ApplyEnabled());
                      PressButton(PSBTN_APPLYNOW);
                    },
                    [this] {
                      // Apply deleted the unselected row's preview. Download all must rebuild it
                      // from the row's settings, as the expected bytes below require.
                      EXPECT_FALSE(FileExists(u"C:\\Logos\\secondTemp.bmp")) << "deleted by Apply";
                      TakeMessages();
                      Click(IDC_DOWNLOAD_ALL);
                    },
                    [] {
                      EXPECT_EQ(TakeMessages(), Messages{});
                      PressButton(PSBTN_CANCEL);
                    }});
  // Rebuilds each expected logo from the same settings after the sheet has closed. Second has the
  // transformation default, M3 with contrast 0, because it was never set.
  const auto monoLogo = [this](const char* source, const char16_t* preview, HalftoneMethod method, int contrast) {
    char path[260] = {};
    EXPECT_EQ(ConvertToMonoPreview(source, path, method, contrast, 0), 1);
    LogoData logo;
    EXPECT_TRUE(PackMonoLogoBytes(ReadHostFile(machine_.host(preview)), logo));
    return Text(MonoLogoRecord(logo));
  };
  EXPECT_EQ(Received(), kOpening + Bytes({0x1C, 0x71, 0x02}) +
                            monoLogo("C:\\Logos\\first.bmp", u"C:\\Logos\\firstTemp.bmp", kHalftoneDitherM4, 10) +
                            monoLogo("C:\\Logos\\second.bmp", u"C:\\Logos\\secondTemp.bmp", kHalftoneDitherM3, 0) +
                            kTrailer);
}

struct UnsendableCase {
  const char* name;
  FileBytes picture;
  int mode;  // the type radio clicked before Download all
  bool removeAfterAdd;
  std::u16string message;
};

// Pictures that pass Add but cannot become logos: the download shows a message and the printer receives
// nothing of it (the next job, Clear All Logos, is the first to reach the port).
TEST_F(DownloadPageTest, APictureThatCannotBeSentGivesAMessageAndSendsNothing) {
  FileBytes truncated = ColourFile(64, 64);
  // Cutting the colour file to 2000 bytes keeps its header, so Add accepts it, but the pixel data
  // is incomplete.
  truncated.resize(2000);
  const UnsendableCase cases[] = {
      {"1-bit picture vanished after Add", MonoFile(16, 8), IDC_DOWNLOAD_MONO, true,
       u"Error: Failed to get the size of logo!"},
      {"colour picture vanished after Add", ColourFile(16, 8), IDC_DOWNLOAD_MONO, true,
       u"Error: Fail to open the selected file!"},
      {"gray picture vanished after Add", GrayFile(16, 8), IDC_DOWNLOAD_GRAY, true,
       u"Error: Fail to open the selected file!"},
      {"truncated", truncated, IDC_DOWNLOAD_MONO, false, u"Error: Failed to get data from the file!"},
      {"compressed", LogoFile({16, 8, 8, 1}), IDC_DOWNLOAD_MONO, false, u"Error: Failed to get data from the file!"},
      {"8-bit without a palette", LogoFile({16, 8, 8, 0, false}), IDC_DOWNLOAD_GRAY, false,
       u"Error: Failed to get data from the file!"},
      {"width 0", MonoFile(0, 8), IDC_DOWNLOAD_MONO, false, u"Error: Failed to get data from the file!"},
  };
  for (const UnsendableCase& c : cases) {
    SCOPED_TRACE(c.name);
    Put(u"C:\\Logos\\good.bmp", MonoFile(16, 8));
    Put(u"C:\\Logos\\bad.bmp", c.picture);
    RunDownloadSheet({[] { AddPicture(u"C:\\Logos\\good.bmp"); }, [] { ClickRow(0); }, [&] { Click(c.mode); },
                      [] { AddPicture(u"C:\\Logos\\bad.bmp"); },
                      [&] {
                        ASSERT_EQ(Rows(), 2);
                        if (c.removeAfterAdd) Remove(u"C:\\Logos\\bad.bmp");
                        TakeMessages();
                        Click(IDC_DOWNLOAD_ALL);
                      },
                      [&] {
                        EXPECT_EQ(TakeMessages(), Messages{c.message});
                        PressButton(PSBTN_CANCEL);
                      }});
  }
  // Every case above sends nothing, so this Clear job must be the very first thing the port
  // receives.
  RunDownloadSheet({[] { Click(IDC_DOWNLOAD_CLEAR); }, [] { PressButton(PSBTN_CANCEL); }});
  EXPECT_EQ(Received(), kClearJob);
}

TEST_F(DownloadPageTest, DownloadAllWithAnEmptyListAsksForLogos) {
  Put(u"C:\\Logos\\mono.bmp", MonoFile(16, 8));
  RunDownloadSheet({[] { AddPicture(u"C:\\Logos\\mono.bmp"); }, [] { ClickRow(0); }, [] { Click(IDC_DOWNLOAD_MONO); },
                    [] { Click(IDC_DOWNLOAD_DELETE); },
                    [] {
                      // Deleting the last row leaves Download all enabled, because the mode is
                      // still the transformation. The click must therefore give the empty-list
                      // message.
                      EXPECT_TRUE(Enabled(IDC_DOWNLOAD_ALL));
                      TakeMessages();
                      Click(IDC_DOWNLOAD_ALL);
                    },
                    [] {
                      EXPECT_EQ(TakeMessages(), Messages{u"Error: Please select logos first!"});
                      Click(IDC_DOWNLOAD_CLEAR);
                    },
                    [] { PressButton(PSBTN_CANCEL); }});
  EXPECT_EQ(Received(), kClearJob);
}

struct FilterCase {
  const WCHAR* languageFile;
  const WCHAR* type;  // the description of the type the person chooses
};

// Browse offers the language's file types; the chosen file goes to the printer unchanged.
TEST_F(DownloadPageTest, BrowseAndDownloadSendTheChosenFileUnchanged) {
  FileBytes firmware(70000);
  // The pattern repeats every 251 bytes, so any dropped, doubled or reordered block of the 70000
  // bytes changes what arrives.
  for (std::size_t i = 0; i < firmware.size(); ++i) firmware[i] = static_cast<BYTE>(i % 251);
  Put(u"C:\\Firmware\\update.FNT", firmware);
  const FilterCase cases[] = {{u"ENG_Wvx3364.res", u"*.FNT(Font)"},
                              {u"CHN_Wvx3364.res", u"*.FNT(字库文件)"},
                              {u"CHF_Wvx3364.res", u"*.FNT(字庫文件)"},
                              {u"PT_Wvx3364.res", u"*.FNT(Fonte)"}};
  for (const FilterCase& c : cases) {
    // Traces the first three characters of the language file's name: ENG, CHN, CHF or PT_.
    SCOPED_TRACE(std::string(c.languageFile, c.languageFile + 3));
    UseLanguage(c.languageFile, u"[DOWNLOAD]\r\n");
    RunDownloadSheet({[] { Click(IDC_DOWNLOAD_FILE_SEND); },
                      [&] {
                        sim::answer_file_dialog(u"C:\\Firmware\\update.FNT", c.type);
                        Click(IDC_DOWNLOAD_FILE_BROWSE);
                      },
                      [] {
                        EXPECT_EQ(ItemText(IDC_DOWNLOAD_FILE_PATH), u"C:\\Firmware\\update.FNT");
                        EXPECT_TRUE(Enabled(IDC_DOWNLOAD_FILE_SEND));
                        PressButton(PSBTN_CANCEL);
                      }});
  }
  // Send stays disabled until Browse has put a path in the read-only path box.
  RunDownloadSheet({[] { EXPECT_FALSE(Enabled(IDC_DOWNLOAD_FILE_SEND)) << "until a file is chosen"; },
                    [] {
                      sim::answer_file_dialog(u"C:\\Firmware\\update.FNT", u"3");
                      Click(IDC_DOWNLOAD_FILE_BROWSE);
                    },
                    [] { Click(IDC_DOWNLOAD_FILE_SEND); },
                    [] {
                      EXPECT_EQ(TakeMessages(), Messages{});
                      PressButton(PSBTN_CANCEL);
                    }});
  // The file arrives exactly as stored, with no opening or trailer around it, unlike the logo
  // jobs.
  EXPECT_EQ(Received(), Text(firmware));
}

TEST_F(DownloadPageTest, AFileThatVanishedBeforeItsDownloadGivesAMessage) {
  Put(u"C:\\Firmware\\update.JK", FileBytes(12, 0x42));
  RunDownloadSheet({[] {
                      sim::answer_file_dialog(u"C:\\Firmware\\update.JK");
                      Click(IDC_DOWNLOAD_FILE_BROWSE);
                    },
                    [this] {
                      Remove(u"C:\\Firmware\\update.JK");
                      TakeMessages();
                      Click(IDC_DOWNLOAD_FILE_SEND);
                    },
                    [] {
                      // The file was removed after Browse and before Send, so opening it fails.
                      // The Clear job that follows is the first job to reach the port.
                      EXPECT_EQ(TakeMessages(), Messages{u"Error: Fail to open the selected file!"});
                      Click(IDC_DOWNLOAD_CLEAR);
                    },
                    [] { PressButton(PSBTN_CANCEL); }});
  EXPECT_EQ(Received(), kClearJob);
}

// With no row selected a trackbar moves alone: no label, no record, no preview changes.
TEST_F(DownloadPageTest, ATrackbarMovedWithNoRowSelectedChangesNothing) {
  Put(u"C:\\Logos\\photo.bmp", ColourFile(48, 32));
  FileBytes before;
  RunDownloadSheet({[] { AddPicture(u"C:\\Logos\\photo.bmp"); }, [] { ClickRow(0); }, [] { Click(IDC_DOWNLOAD_MONO); },
                    [&] {
                      before = ReadHostFile(machine_.host(u"C:\\Logos\\photoTemp.bmp"));
                      ClickBelowRows();
                    },
                    [] {
                      ASSERT_EQ(SelectedRow(), -1);
                      // The trackbar is still enabled from the earlier selection even though no
                      // row is selected now, so it can still be moved.
                      ASSERT_TRUE(Enabled(IDC_DOWNLOAD_CONTRAST)) << "left enabled by the selection before";
                      Slide(IDC_DOWNLOAD_CONTRAST, 50);
                    },
                    [&] {
                      EXPECT_EQ(ItemText(IDC_DOWNLOAD_CONTRAST_VALUE), u"0");
                      // The move changes no label, no record and no preview, and it does not
                      // enable Apply.
                      EXPECT_EQ(DownloadState().logos[0], (LogoSettings{kHalftoneDitherM3, 0, 0}));
                      EXPECT_EQ(ReadHostFile(machine_.host(u"C:\\Logos\\photoTemp.bmp")), before);
                      EXPECT_FALSE(ApplyEnabled());
                      PressButton(PSBTN_CANCEL);
                    }});
}

// Each repaint reads the texts again: a language chosen meanwhile retitles the controls and the columns,
// and a text longer than its buffer is cut.
TEST_F(DownloadPageTest, ARepaintShowsTheLanguageChosenMeanwhile) {
  RunDownloadSheet({[this] {
                      UseLanguage(u"PT_Wvx3364.res",
                                  u"[DOWNLOAD]\r\nRC_STATIC_LOGODOWNLOAD=Envio de logotipos\r\nRC_LOGONAME=Nome\r\n"
                                  u"RC_LOGO_ADD=Adicionar\r\nRC_MONO=Transforma\u00e7\u00e3o monocrom\u00e1tica\r\n");
                      Repaint(Page());
                    },
                    [] {
                      EXPECT_EQ(ItemText(IDC_DOWNLOAD_LOGO_GROUP), u"Envio de logotipos");
                      EXPECT_EQ(ItemText(IDC_DOWNLOAD_ADD), u"Adicionar");
                      // The ten-character original "Transformação monocromática" appears only as
                      // its first 19 units, ending at "monoc".
                      EXPECT_EQ(ItemText(IDC_DOWNLOAD_MONO), u"Transforma\u00e7\u00e3o monoc") << "cut to 19 units";
                      EXPECT_EQ(ItemText(IDC_DOWNLOAD_DELETE), u"Delete") << "a missing key keeps its default";
                      WCHAR title[32] = {};
                      LVCOLUMNW info{};
                      info.mask = LVCF_TEXT;
                      info.pszText = title;
                      info.cchTextMax = 32;
                      SendMessageW(PageItem(IDC_DOWNLOAD_LOGO_LIST), LVM_GETCOLUMNW, 1,
                                   reinterpret_cast<LPARAM>(&info));
                      // The list's column titles are read again too, so column 1 now carries the
                      // language file's RC_LOGONAME.
                      EXPECT_EQ(std::u16string(title), u"Nome");
                      PressButton(PSBTN_CANCEL);
                    }});
}

TEST_F(DownloadPageTest, EachControlCarriesItsTooltip) {
  RunDownloadSheet(
      {[] {
         // The tooltip belongs to the sheet's top-level window and not to the page, so it is
         // looked up from the root ancestor.
         const HWND tip = TooltipOf(GetAncestor(Page(), GA_ROOT));  // owned by the top-level window
         ASSERT_NE(tip, nullptr);
         const struct {
           int id;
           const char16_t* text;
         } tips[] = {
             {IDC_DOWNLOAD_FILE_BROWSE, u"Select the path of file that needs to be downloaded to printer."},
             {IDC_DOWNLOAD_ADD, u"Add one Logo to the list."},
             {IDC_DOWNLOAD_CLEAR, u"Clear all the Logos in printer."},
         };
         for (const auto& t : tips) {
           // Each control is hovered first, and then the text the tooltip holds for that control
           // is read.
           sim::hover(PageItem(t.id));
           EXPECT_EQ(TipText(tip, PageItem(t.id)), t.text) << t.id;
         }
       },
       [] { PressButton(PSBTN_CANCEL); }});
}

}  // namespace
