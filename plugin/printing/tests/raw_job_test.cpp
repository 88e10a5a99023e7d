// The raw job on the real spooler: test prints reach the printer's port byte for byte, and every refusal
// of the spooler ends the job with nothing more written.
#include <gtest/gtest.h>

#include "printing/direct_printing.h"
#include "printing_fixture.h"

namespace {

using Call = SpoolerCall;

class RawJobTest : public PrintingTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(AddPrinter()); }
};

std::span<const BYTE> Span(const std::string& bytes) {
  return {reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()};
}

TEST_F(RawJobTest, TestPrintsReachThePrinterByteForByte) {
  // 1D Code1 as UPC-A, width 3, height 163, no HRI.
  auto upcA = testDataBytes(u"123456789012");
  ASSERT_TRUE(upcA);
  ASSERT_TRUE(validateBarcodeData(0, upcA->bytes.data(), &upcA->length));
  const std::string upcHeader =
      Bytes({0x1D, 0x66, 0x00, 0x1D, 0x48, 0x00, 0x1D, 0x77, 0x03, 0x1D, 0x68, 0xA3, 0x1D, 0x6B, 0x00});
  // 2D Code1 as QR Code, width 3, Chinese, model 1, level M.
  auto qr = testDataBytes(u"01234567890123");
  ASSERT_TRUE(qr);
  ASSERT_TRUE(validateBarcodeData(kQrCodeCode, qr->bytes.data(), &qr->length));
  const std::string qrHeader = Bytes({0x1D, 0x6F, 0x00, 0x03, 0x00, 0x01, 0x1D, 0x6B, 0x0B, 0x4D, 0x41, 0x2C});
  // GS1 DataBar Expanded: row height kept as a 32-bit value, sent as its low byte.
  auto gs1 = testDataBytes(u"01234567890123");
  ASSERT_TRUE(gs1);
  ASSERT_TRUE(validateBarcodeData(12, gs1->bytes.data(), &gs1->length));
  const auto gs1Block = Gs1DataBarBlock({Gs1DataBarKind::expanded, 2, 0x1FA, 3, 1, 2, 4, 1});

  // The listener keeps one connection, so the three symbols share one job here.
  RecordingSpooler spooler;
  ASSERT_TRUE(SendRawJob(printer_, kBarcodeJobName,
                         {Span(upcHeader),
                          {upcA->bytes.data(), upcA->length},
                          kDataTerminator,
                          kFeedAndCutTrailer,
                          Span(qrHeader),
                          {qr->bytes.data(), qr->length},
                          kDataTerminator,
                          kFeedAndCutTrailer,
                          gs1Block,
                          {gs1->bytes.data(), gs1->length},
                          kDataTerminator,
                          kFeedAndCutTrailer},
                         spooler.calls()));
  EXPECT_EQ(Received(),
            Bytes({0x1D, 0x66, 0x00, 0x1D, 0x48, 0x00, 0x1D, 0x77, 0x03, 0x1D, 0x68, 0xA3, 0x1D, 0x6B, 0x00,  //
                   0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30, 0x31, 0x32, 0x00,              //
                   0x0A, 0x1D, 0x56, 0x42, 0x00,                                                              //
                   0x1D, 0x6F, 0x00, 0x03, 0x00, 0x01, 0x1D, 0x6B, 0x0B, 0x4D, 0x41, 0x2C,                    //
                   0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30, 0x31, 0x32, 0x33, 0x00,  //
                   0x0A, 0x1D, 0x56, 0x42, 0x00,                                                              //
                   0x1D, 0x66, 0x00, 0x1D, 0x48, 0x00, 0x1D, 0x73, 0x06, 0x02, 0xFA, 0x03, 0x01, 0x02, 0x04,  //
                   0x01, 0x1D, 0x6B, 0x0D,                                                                    //
                   0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30, 0x31, 0x32, 0x33, 0x00,  //
                   0x0A, 0x1D, 0x56, 0x42, 0x00}));
  EXPECT_EQ(spooler.documentName(), u"Barcode");
  EXPECT_EQ(spooler.datatype(), u"RAW");
  const std::vector<Call> oneDocumentOnePage = {
      Call::startDoc, Call::startPage, Call::write, Call::write, Call::write, Call::write, Call::write,   Call::write,
      Call::write,    Call::write,     Call::write, Call::write, Call::write, Call::write, Call::endPage, Call::endDoc};
  EXPECT_EQ(spooler.log(), oneDocumentOnePage);
  EXPECT_EQ(QueuedJobs(), 0u);
}

struct RefusalCase {
  const char* name;
  Call refused;
  int nth;
  bool begins;
  bool ends;
  std::vector<Call> calls;  // everything the job asked of the spooler, the caller trying three blocks
  bool delivers;            // an ended job goes to the printer with what was written before the refusal
  std::string received;
};

class RawJobRefusalTest : public RawJobTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RawJobRefusalTest, EndsTheJobAndWritesNothingMore) {
  const RefusalCase& c = GetParam();
  RecordingSpooler spooler(c.refused, c.nth);
  RawJob job(spooler.calls());
  EXPECT_EQ(job.begin(printer_, kBarcodeJobName), c.begins);
  job.write("one ", 4);
  job.write("two ", 4);
  job.write("three", 5);
  EXPECT_EQ(job.end(), c.ends);
  EXPECT_EQ(spooler.log(), c.calls);
  EXPECT_TRUE(HandleHasNoDocument());
  EXPECT_EQ(QueuedJobs(), 0u);
  if (c.delivers) {
    EXPECT_EQ(Received(), c.received);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Spooler, RawJobRefusalTest,
    ::testing::Values(
        RefusalCase{"DocumentRefused", Call::startDoc, 1, false, false, {Call::startDoc}, false, ""},
        RefusalCase{
            "PageRefused", Call::startPage, 1, false, false, {Call::startDoc, Call::startPage, Call::endDoc}, true, ""},
        RefusalCase{"SecondOfThreeBlocksRefused",
                    Call::write,
                    2,
                    true,
                    false,
                    {Call::startDoc, Call::startPage, Call::write, Call::write, Call::endPage, Call::endDoc},
                    true,
                    "one "},
        RefusalCase{
            "PageEndRefused",
            Call::endPage,
            1,
            true,
            false,
            {Call::startDoc, Call::startPage, Call::write, Call::write, Call::write, Call::endPage, Call::endDoc},
            true,
            "one two three"}),
    [](const ::testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

// A second job on the handle while the first is open: the real spooler refuses its document, and the
// first job's bytes still arrive whole.
TEST_F(RawJobTest, ASecondJobOnABusyHandleIsRefusedAndLeavesTheFirstWhole) {
  RawJob first;
  ASSERT_TRUE(first.begin(printer_, kSelfTestJobName));
  ASSERT_TRUE(first.write("first ", 6));
  RawJob second;
  EXPECT_FALSE(second.begin(printer_, kBarcodeJobName));
  EXPECT_FALSE(second.write("second", 6));
  EXPECT_FALSE(second.end());
  ASSERT_TRUE(first.write("job", 3));
  EXPECT_TRUE(first.end());
  EXPECT_EQ(Received(), "first job");
}

// A page that leaves before ending its job still ends it: the host's handle is free for the next job.
TEST_F(RawJobTest, AJobLeftOpenIsEndedWhenItGoes) {
  {
    RawJob job;
    ASSERT_TRUE(job.begin(printer_, kLogoJobName));
    ASSERT_TRUE(job.write("logo", 4));
  }
  EXPECT_TRUE(HandleHasNoDocument());
  EXPECT_EQ(Received(), "logo");
}

TEST_F(RawJobTest, TheCountWrittenIsReported) {
  RawJob job;
  ASSERT_TRUE(job.begin(printer_, kFirmwareJobName));
  DWORD written = 99;
  ASSERT_TRUE(job.write("firmware", 8, &written));
  EXPECT_EQ(written, 8u);
  EXPECT_TRUE(job.end());
  EXPECT_FALSE(job.write("late", 4, &written));
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(Received(), "firmware");
}

}  // namespace
