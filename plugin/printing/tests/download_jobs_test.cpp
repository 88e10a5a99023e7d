// The download jobs on the real spooler, byte for byte as they reach the printer's port: a file sent
// unchanged (also through a spooler that takes a large block in parts), monochrome and gray logos with their
// brackets and headers, the size limit at its boundary, the clearing job; and every refusal leaving the
// printer untouched: checks before the job, files that vanish or are no usable picture, a write refused
// in the middle of a job.
#include "printing/download_jobs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileapi.h"
#include "handleapi.h"
#include "imaging/logo_pack.h"
#include "logo_files.h"
#include "printing_fixture.h"

namespace {

using namespace download_testing;
using Call = SpoolerCall;

// The whole clearing job: opening bracket, clear command, closing bracket. ExpectNothingArrived
// requires the port to receive exactly this, so any bytes leaked by an earlier job would appear in
// front of it.
const std::string kClearJob = Bytes({0x1B, 0x63, 0x3B, 0x01, 0x1C, 0x71, 0x00, 0x00, 0x0A, 0x1B, 0x63, 0x3B, 0x00});

// Turns the bytes into a std::string, so they compare with Received() and Bytes(...) as plain
// strings.
std::string Text(const FileBytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

class DownloadJobsTest : public PrintingTest {
 protected:
  // Each test needs the printer; ASSERT_NO_FATAL_FAILURE ends SetUp when AddPrinter fails.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(AddPrinter()); }

  void Put(std::u16string_view windowsPath, const FileBytes& bytes) {
    WriteHostFile(machine_.host(windowsPath), bytes);
  }

  // The monochrome logo data PackMonoLogo makes of a file, as the job sends it.
  static std::string MonoRecord(const char* windowsPath) {
    LogoData logo;
    EXPECT_TRUE(PackMonoLogo(windowsPath, logo));
    return Text(MonoLogoRecord(logo));
  }

  // Proves that nothing reached the printer before: the next job is the first connection the port sees.
  void ExpectNothingArrived() {
    // No queued job and no open document on the handle mean that an abandoned job left nothing
    // behind; the clearing job must then be the only thing the port has received.
    EXPECT_EQ(QueuedJobs(), 0u);
    EXPECT_TRUE(HandleHasNoDocument());
    ASSERT_TRUE(ClearPrinterLogos(printer_));
    EXPECT_EQ(Received(), kClearJob);
  }
};

TEST_F(DownloadJobsTest, AFileIsSentUnchangedAsOneBlock) {
  // Twelve bytes including 0x00, 0xFF, line ends and command-like bytes, all of which must arrive
  // unchanged in one write of 12.
  const FileBytes firmware = {0x1B, 0x40, 0x00, 0xFF, 0x0A, 0x0D, 0x1C, 0x71, 0x00, 0x42, 0x80, 0x7F};
  Put(u"C:\\Firmware\\update.JK", firmware);
  RecordingSpooler spooler;
  EXPECT_EQ(SendFileToPrinter(printer_, u"C:\\Firmware\\update.JK", spooler.calls()), DownloadResult::sent);
  EXPECT_EQ(Received(), Text(firmware));
  EXPECT_EQ(spooler.documentName(), u"FIRMWARE");
  EXPECT_EQ(spooler.datatype(), u"RAW");
  EXPECT_EQ(spooler.log(),
            (std::vector<Call>{Call::startDoc, Call::startPage, Call::write, Call::endPage, Call::endDoc}));
  EXPECT_EQ(spooler.writeSizes(), std::vector<DWORD>{12});
}

TEST_F(DownloadJobsTest, AFileLargerThanTheSpoolerTakesAtOnceIsGivenInPartsUntilAllArrived) {
  FileBytes firmware(10000);
  // A pattern that changes byte by byte, so a part sent twice or out of order would show in the
  // comparison.
  for (std::size_t i = 0; i < firmware.size(); ++i) firmware[i] = static_cast<BYTE>(i * 7 + i / 256);
  Put(u"C:\\Firmware\\big.DAT", firmware);
  RecordingSpooler spooler;
  // With 4096 bytes per call, the spooler takes 4096 of 10000, then 4096 of the remaining 5904,
  // then all of the last 1808.
  spooler.LimitWrites(4096);
  EXPECT_EQ(SendFileToPrinter(printer_, u"C:\\Firmware\\big.DAT", spooler.calls()), DownloadResult::sent);
  EXPECT_EQ(spooler.writeSizes(), (std::vector<DWORD>{10000, 5904, 1808})) << "the whole rest each time";
  EXPECT_EQ(Received(), Text(firmware));
}

TEST_F(DownloadJobsTest, AWriteRefusedInTheMiddleOfAFileAbandonsTheJob) {
  Put(u"C:\\Firmware\\big.DAT", FileBytes(10000, 0x55));
  // Refuses the second write call: the log stops with that write and an abort, with no end page or
  // end document.
  RecordingSpooler spooler(Call::write, 2);
  spooler.LimitWrites(4096);
  EXPECT_EQ(SendFileToPrinter(printer_, u"C:\\Firmware\\big.DAT", spooler.calls()), DownloadResult::spoolerFailed);
  EXPECT_EQ(spooler.log(), (std::vector<Call>{Call::startDoc, Call::startPage, Call::write, Call::write, Call::abort}));
  ExpectNothingArrived();
}

struct FileRefusal {
  const char* name;
  const WCHAR* path;
  DownloadResult result;
};

TEST_F(DownloadJobsTest, AFileThatCannotBeHadStartsNoJob) {
  Put(u"C:\\Firmware\\locked.JK", FileBytes(16, 1));
  // This handle shares reading only; SendFileToPrinter opens with share mode 0, so its open fails
  // while this handle stays open.
  const HANDLE locked =
      CreateFileW(u"C:\\Firmware\\locked.JK", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  const FileRefusal cases[] = {
      {"missing", u"C:\\Firmware\\missing.JK", DownloadResult::fileNotOpened},
      {"folder", u"C:\\Firmware", DownloadResult::fileNotOpened},
      {"opened by another program without sharing", u"C:\\Firmware\\locked.JK", DownloadResult::fileNotOpened},
  };
  for (const FileRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSpooler spooler;
    EXPECT_EQ(SendFileToPrinter(printer_, c.path, spooler.calls()), c.result);
    // An empty log means no spooler call was made at all: the file is read before any job begins.
    EXPECT_TRUE(spooler.log().empty());
  }
  // Closed before ExpectNothingArrived, which needs nothing else from this file.
  CloseHandle(locked);
  ExpectNothingArrived();
}

TEST_F(DownloadJobsTest, TwoMonochromeLogosFromOneBitPictures) {
  Put(u"C:\\Logos\\first.bmp", MonoFile(200, 100));
  // Both pictures are 1-bit bitmaps, so each is packed itself and no preview file is needed.
  Put(u"C:\\Logos\\second.bmp", LogoFile({200, 100, 1}));
  const std::vector<std::u16string> sources = {u"C:\\Logos\\first.bmp", u"C:\\Logos\\second.bmp"};
  RecordingSpooler spooler;
  EXPECT_EQ(DownloadLogos(printer_, sources, LogoKind::monochrome, spooler.calls()), DownloadResult::sent);
  const std::string first = MonoRecord("C:\\Logos\\first.bmp");
  ASSERT_EQ(first.size(), 4u + 2912u);
  EXPECT_EQ(first.substr(0, 4), Bytes({0x1C, 0x00, 0x0D, 0x00}));
  const std::string received = Received();
  EXPECT_EQ(received, Bytes({0x1B, 0x63, 0x3B, 0x01, 0x1C, 0x71, 0x02}) + first + MonoRecord("C:\\Logos\\second.bmp") +
                          Bytes({0x0A, 0x1B, 0x63, 0x3B, 0x00}));
  // Opening bracket 4 plus definition 3 make the 7 leading bytes; each record is 4 + 2912 = 2916
  // bytes; the trailer adds 5.
  EXPECT_EQ(received.size(), 7u + 2 * 2916u + 5u);
  EXPECT_EQ(spooler.documentName(), u"LOGO");
}

TEST_F(DownloadJobsTest, AMonochromeLogoOfAColourPictureIsItsPreviewFile) {
  // A colour picture is never packed itself; its preview photoTemp.bmp supplies the monochrome
  // logo.
  Put(u"C:\\Logos\\photo.bmp", ColourFile(40, 20));
  Put(u"C:\\Logos\\photoTemp.bmp", MonoFile(40, 20));
  const std::vector<std::u16string> sources = {u"C:\\Logos\\photo.bmp"};
  // No spooler is passed, so the system spooler carries this job.
  EXPECT_EQ(DownloadLogos(printer_, sources, LogoKind::monochrome), DownloadResult::sent);
  EXPECT_EQ(Received(), Bytes({0x1B, 0x63, 0x3B, 0x01, 0x1C, 0x71, 0x01}) + MonoRecord("C:\\Logos\\photoTemp.bmp") +
                            Bytes({0x0A, 0x1B, 0x63, 0x3B, 0x00}));
}

TEST_F(DownloadJobsTest, AGrayLogoIsItsGrayPreviewInBitPlanes) {
  Put(u"C:\\Logos\\gray.bmp", ColourFile(100, 50));
  const FileBytes preview = GrayFile(100, 50);
  Put(u"C:\\Logos\\grayTemp.bmp", preview);
  LogoData logo;
  // Packs the preview the same way the download does, giving the 2600 data bytes expected after
  // the header.
  ASSERT_TRUE(PackGrayLogoBytes(preview, logo));
  const std::vector<std::u16string> sources = {u"C:\\Logos\\gray.bmp"};
  RecordingSpooler spooler;
  EXPECT_EQ(DownloadLogos(printer_, sources, LogoKind::gray, spooler.calls()), DownloadResult::sent);
  const std::string received = Received();
  // 7 leading bytes (bracket and definition with count 1), a 6-byte header, 2600 bytes of data and
  // the 5-byte trailer.
  ASSERT_EQ(received.size(), 7u + 6u + 2600u + 5u);
  EXPECT_EQ(received.substr(0, 13),
            Bytes({0x1B, 0x63, 0x3B, 0x01, 0x1C, 0x72, 0x01, 0x01, 0x00, 0x0D, 0x00, 0x19, 0x00}));
  EXPECT_EQ(received.substr(13, 2600), Text(logo.bytes));
  EXPECT_EQ(received.substr(2613), Bytes({0x0A, 0x1B, 0x63, 0x3B, 0x00}));
  // Brackets, the definition, each logo's header and data, the end.
  EXPECT_EQ(spooler.writeSizes(), (std::vector<DWORD>{4, 3, 6, 2600, 5}));
}

// Two 1-bit pictures padded to the sizes on disk that the limit counts.
TEST_F(DownloadJobsTest, TheLogoFilesMayAddUpToOneByteLessThan96KiB) {
  const struct {
    std::size_t second;
    DownloadResult result;
  } cases[] = {{49152, DownloadResult::logosTooLarge}, {49151, DownloadResult::sent}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    FileBytes first = MonoFile(200, 100), second = MonoFile(200, 100);
    // Padding grows the file's size on disk without changing the record it packs, which stays 2916
    // bytes.
    first.resize(49152, 0);
    second.resize(c.second, 0);
    Put(u"C:\\Logos\\a.bmp", first);
    Put(u"C:\\Logos\\b.bmp", second);
    const std::vector<std::u16string> sources = {u"C:\\Logos\\a.bmp", u"C:\\Logos\\b.bmp"};
    RecordingSpooler spooler;
    EXPECT_EQ(DownloadLogos(printer_, sources, LogoKind::monochrome, spooler.calls()), c.result);
    EXPECT_EQ(spooler.log().empty(), c.result != DownloadResult::sent);
  }
  // Only the accepted pair reached the port: one job of 7 + 2 * 2916 + 5 bytes.
  EXPECT_EQ(Received().size(), 7u + 2 * 2916u + 5u);
}

// Every check and every file read comes before the job: a refusal sends nothing at all.
TEST_F(DownloadJobsTest, ALogoThatCannotBeSentStopsTheDownloadBeforeItStarts) {
  FileBytes wrongPalette = MonoFile(16, 8);
  wrongPalette[54] = 0x80;  // entry 0 is no longer black
  FileBytes truncated = MonoFile(64, 64);
  truncated.resize(200);
  Put(u"C:\\Logos\\good.bmp", MonoFile(16, 8));
  Put(u"C:\\Logos\\palette.bmp", wrongPalette);
  Put(u"C:\\Logos\\truncated.bmp", truncated);
  // A width of 0 leaves nothing to pack, so the file counts as unreadable.
  Put(u"C:\\Logos\\empty.bmp", MonoFile(0, 8));
  Put(u"C:\\Logos\\text.bmp", FileBytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
  // A colour picture with no photoTemp-style preview beside it, so the monochrome download has
  // nothing to send for it.
  Put(u"C:\\Logos\\nopreview.bmp", ColourFile(16, 8));
  const struct {
    const char* name;
    const WCHAR* second;
    LogoKind kind;
    DownloadResult result;
  } cases[] = {
      {"vanished picture", u"C:\\Logos\\gone.bmp", LogoKind::monochrome, DownloadResult::logoSizeUnknown},
      {"palette not black and white", u"C:\\Logos\\palette.bmp", LogoKind::monochrome, DownloadResult::fileNotRead},
      {"truncated rows", u"C:\\Logos\\truncated.bmp", LogoKind::monochrome, DownloadResult::fileNotRead},
      {"width 0", u"C:\\Logos\\empty.bmp", LogoKind::monochrome, DownloadResult::fileNotRead},
      {"not a bitmap", u"C:\\Logos\\text.bmp", LogoKind::monochrome, DownloadResult::fileNotRead},
      {"colour picture without its preview", u"C:\\Logos\\nopreview.bmp", LogoKind::monochrome,
       DownloadResult::fileNotRead},
      {"no gray preview", u"C:\\Logos\\good.bmp", LogoKind::gray, DownloadResult::fileNotRead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A usable logo comes first, proving that one bad logo later in the list stops the whole
    // download before any write.
    const std::vector<std::u16string> sources = {u"C:\\Logos\\good.bmp", c.second};
    RecordingSpooler spooler;
    EXPECT_EQ(DownloadLogos(printer_, sources, c.kind, spooler.calls()), c.result);
    EXPECT_TRUE(spooler.log().empty());
  }
  RecordingSpooler spooler;
  // An empty list is refused before any file or spooler call.
  EXPECT_EQ(DownloadLogos(printer_, {}, LogoKind::monochrome, spooler.calls()), DownloadResult::noLogos);
  EXPECT_TRUE(spooler.log().empty());
  ExpectNothingArrived();
}

TEST_F(DownloadJobsTest, APictureThatVanishesAfterItsSizeWasTakenStillSendsNothing) {
  // The preview exists and gives the size, the picture itself is gone: the monochrome job reads the
  // picture's header first.
  Put(u"C:\\Logos\\photoTemp.bmp", MonoFile(16, 8));
  // photo.bmp itself was never written; only its preview exists, so the size check passes on the
  // preview's size and the failure comes when the picture's header is read.
  const std::vector<std::u16string> sources = {u"C:\\Logos\\photo.bmp"};
  RecordingSpooler spooler;
  // The picture cannot even be sized, so the result is fileNotOpened rather than fileNotRead.
  EXPECT_EQ(DownloadLogos(printer_, sources, LogoKind::monochrome, spooler.calls()), DownloadResult::fileNotOpened);
  EXPECT_TRUE(spooler.log().empty());
  ExpectNothingArrived();
}

TEST_F(DownloadJobsTest, AWriteRefusedBetweenTwoLogosAbandonsTheJob) {
  Put(u"C:\\Logos\\first.bmp", MonoFile(64, 16));
  Put(u"C:\\Logos\\second.bmp", MonoFile(64, 16));
  const std::vector<std::u16string> sources = {u"C:\\Logos\\first.bmp", u"C:\\Logos\\second.bmp"};
  // Writes run bracket, definition, first header, first data, second header, so the fifth is
  // refused and abandons the job.
  RecordingSpooler spooler(Call::write, 5);  // the second logo's header
  EXPECT_EQ(DownloadLogos(printer_, sources, LogoKind::monochrome, spooler.calls()), DownloadResult::spoolerFailed);
  EXPECT_EQ(spooler.log(), (std::vector<Call>{Call::startDoc, Call::startPage, Call::write, Call::write, Call::write,
                                              Call::write, Call::write, Call::abort}));
  ExpectNothingArrived();
}

TEST_F(DownloadJobsTest, ClearingTheLogosSendsThirteenBytes) {
  RecordingSpooler spooler;
  EXPECT_TRUE(ClearPrinterLogos(printer_, spooler.calls()));
  EXPECT_EQ(spooler.documentName(), u"SELFTEST");
  EXPECT_EQ(Received(), kClearJob);
}

TEST_F(DownloadJobsTest, ADocumentTheSpoolerRefusesEndsEveryJobWithFalse) {
  Put(u"C:\\Firmware\\update.JK", FileBytes(12, 7));
  Put(u"C:\\Logos\\first.bmp", MonoFile(16, 8));
  const std::vector<std::u16string> sources = {u"C:\\Logos\\first.bmp"};
  {
    // The refused start makes SendFileToPrinter report spoolerFailed after the file was already
    // read.
    RecordingSpooler spooler(Call::startDoc, 1);
    EXPECT_EQ(SendFileToPrinter(printer_, u"C:\\Firmware\\update.JK", spooler.calls()), DownloadResult::spoolerFailed);
  }
  {
    RecordingSpooler spooler(Call::startDoc, 1);
    EXPECT_EQ(DownloadLogos(printer_, sources, LogoKind::monochrome, spooler.calls()), DownloadResult::spoolerFailed);
  }
  {
    // The second write is the clear command; refusing it abandons the job, so the log ends with an
    // abort.
    RecordingSpooler spooler(Call::write, 2);
    EXPECT_FALSE(ClearPrinterLogos(printer_, spooler.calls()));
    EXPECT_EQ(spooler.log().back(), Call::abort);
  }
  // After three refused jobs the port must still have received nothing but the clearing job.
  ExpectNothingArrived();
}

}  // namespace
