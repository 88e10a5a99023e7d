// The Water Mark page hosted in a real property sheet as the document sheet shows it: the page's parameter
// is a DocSheetContext whose uiParam carries a 1980-byte private settings record, and the host's sheet
// callback records what the page reports. The steps of a test act on the open sheet through the user
// simulator only, with the readers and actions of every page test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/private_settings.h"
#include "core/sheet_context.h"
#include "gdi/gdi.h"
#include "imaging/tests/imaging_fixture.h"
#include "pages/tests/sheet_fixture.h"
#include "windef.h"
#include "winuser.h"

class WatermarkSheetTest : public PageSheetTest {
 protected:
  using Bytes = imaging_testing::Bytes;

  // A printer name with characters a file name cannot hold, and the page's file made from it.
  static constexpr const WCHAR* kPrinterName = u"\\\\PRINTSRV\\Kitchen: Receipt";
  static constexpr const WCHAR* kPageFileName = u"__PRINTSRV_Kitchen_ Receipt1.bmp";
  static inline const HANDLE kHostSheet = reinterpret_cast<HANDLE>(0x5A17);

  WatermarkSheetTest();
  void SetUp() override;

  // Runs the sheet over `record_`; the steps run while it waits for the person, the last one ends it.
  void RunSheet(std::vector<Step> steps);

  // Files of the machine, by Windows path.
  void WriteBytes(std::u16string_view windowsPath, const Bytes& bytes) const;
  Bytes ReadBytes(std::u16string_view windowsPath) const;
  // Makes a folder, in place of a file of that name.
  void MakeFolder(std::u16string_view windowsPath) const;
  // The user's temporary folder with a trailing separator, and the page's bitmap file in it.
  static std::u16string TempFolder();
  static std::u16string PageFile() { return TempFolder() + kPageFileName; }

  // The record's bytes.
  Bytes RecordBytes(std::size_t offset, std::size_t count) const;

  PrivateSettings record_{};

 public:  // for the steps, which run inside the sheet
  // The preview area's pixels as the screen shows them, and its client size.
  static std::shared_ptr<vwin::gdi::Surface> PreviewPixels();
  // A pixel of the preview's client area.
  static COLORREF PreviewAt(const vwin::gdi::Surface& pixels, int x, int y);
  static SIZE PreviewSize();

 private:
  WCHAR printerName_[64] = {};
  OEMUIPSPARAM uiParam_{};
  DocSheetContext context_{};
};
