// The barcode pages' sending: a spooler that refuses a block mid-job gets no further block, the job is
// ended, and the refusal is reported to the page as a job that did not reach its end (it shows nothing).
#include "pages/barcode_print.h"

#include <gtest/gtest.h>

#include "automation/automation.h"
#include "pages/tests/code_sheet_fixture.h"
#include "printing/direct_printing.h"

namespace {

using Call = SpoolerCall;

class BarcodePrintTest : public CodeSheetTest {};

const TestPrintBlocks kBlocks = {
    {0x1D, 0x71, 0x00, 0x1D, 0x6B, 0x0C}, {'1', '2'}, {0x00}, {0x0A, 0x1D, 0x56, 0x42, 0x00}};

TEST_F(BarcodePrintTest, ARefusedBlockEndsTheJobAndNothingMoreIsWritten) {
  RecordingSpooler spooler(Call::write, 2);
  EXPECT_FALSE(SendTestPrint(printer_, k2DCodeJobName, kBlocks, spooler.calls()));
  EXPECT_EQ(spooler.log(), (std::vector<Call>{Call::startDoc, Call::startPage, Call::write, Call::write, Call::endPage,
                                              Call::endDoc}));
  EXPECT_EQ(spooler.documentName(), u"2Dcode");
  EXPECT_EQ(spooler.datatype(), u"RAW");
  EXPECT_EQ(Received(), Bytes({0x1D, 0x71, 0x00, 0x1D, 0x6B, 0x0C})) << "what was written before the refusal";
  EXPECT_TRUE(vwin::user::shown_message_boxes().empty());
}

TEST_F(BarcodePrintTest, WithoutAPrinterNothingStarts) {
  RecordingSpooler spooler;
  EXPECT_FALSE(SendTestPrint(nullptr, kBarcodeJobName, kBlocks, spooler.calls()));
  EXPECT_EQ(spooler.log(), (std::vector<Call>{Call::startDoc}));
  EXPECT_EQ(SheetPrinter(nullptr), nullptr);
  EXPECT_TRUE(NothingReceived());
}

TEST_F(BarcodePrintTest, ThePrinterIsTheOneTheHostGaveTheSheet) {
  EXPECT_EQ(SheetPrinter(&context_), printer_);
  context_.cuiParam = nullptr;
  uiParam_.hPrinter = printer_;
  EXPECT_EQ(SheetPrinter(&context_), printer_) << "the sheet record's handle when there is no common record";
}

}  // namespace
