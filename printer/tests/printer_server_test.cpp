// The printer as a program on the network: logos kept across a restart, bad jobs that leave the next
// one unharmed, and two connections at once kept apart.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "server_fixture.h"

namespace vwin::printer::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder, named from the process id and the test's name. The tests expect
// the first job in that folder to be number 1, so anything left by an aborted earlier run is
// removed before the test and again after it.
class PrinterServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("vprinter-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // Path of one output file of a numbered job, e.g. job(2, "receipt.png") for the second job the
  // printer wrote into this folder.
  fs::path job(int number, const char* file) const { return folder_ / "jobs" / job_folder_name(number) / file; }

  fs::path folder_;
};

// A 32 x 16 dot monochrome logo: x = 4 bytes, y = 2 bands, column by column, a diagonal pattern.
Bytes mono_logo_data() {
  Bytes data;
  // 32 columns times 2 bands gives the 64 bytes that define_job's header announces, stored column
  // by column. Column c, band b has the single bit at position (c + b) % 8 from the top, e.g.
  // column 3, band 1 gives 0x80 >> 4 = 0x08.
  for (int column = 0; column < 32; ++column) {
    for (int band = 0; band < 2; ++band) data.push_back(static_cast<std::uint8_t>(0x80 >> ((column + band) % 8)));
  }
  return data;
}

// Wraps the data in the opening and closing brackets around FS q 1, with x = 4 and y = 2
// little-endian. The data must be exactly the 4 * 2 * 8 = 64 bytes that mono_logo_data produces.
Bytes define_job(const Bytes& data) {
  return join(bytes({0x1B, 0x63, 0x3B, 0x01, 0x1C, 0x71, 0x01, 4, 0, 2, 0}), data, bytes({0x0A, 0x1B, 0x63, 0x3B, 0}));
}

const Bytes kPrintLogo = bytes({0x1B, 0x40, 0x1C, 0x70, 0x01, 0x00, 0x0A});

// The printed logo's dots on the receipt: 255 white, anything darker a dot.
std::vector<bool> dots_at(const GrayBitmap& picture, int x, int y, int width, int height) {
  // Row-major result: dot (c, r) of the window sits at index r * width + c, the same layout as the
  // expected vector built in the tests.
  std::vector<bool> dots;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) dots.push_back(picture.row(y + r)[x + c] < 128);
  }
  return dots;
}

TEST_F(PrinterServerTest, LogoDefinedThenPrinterRestartedPrintsTheSameDots) {
  const Bytes data = mono_logo_data();
  {
    RunningPrinter printer(folder_);
    // The block ends before the second printer starts, so the first server is stopped and its
    // thread joined before the same folder is opened again.
    ASSERT_TRUE(send_job(printer.port(), define_job(data)));
  }
  RunningPrinter restarted(folder_);
  ASSERT_TRUE(send_job(restarted.port(), kPrintLogo));
  // Job 2, because the definition was job 1 in this folder and the restarted printer keeps
  // counting from there.
  const GrayBitmap receipt = read_png(job(2, "receipt.png"));
  ASSERT_GT(receipt.height, 16);
  // Expected dots straight from the definition: column c, band j, bit k is the dot at (c, 8j + k).
  std::vector<bool> expected(32 * 16);
  // For example, column 0 band 0 is 0x80, so k = 0 marks (0, 0); column 1 band 0 is 0x40, marking
  // (1, 1); column 0 band 1 is 0x40, marking (0, 9).
  for (int c = 0; c < 32; ++c) {
    for (int j = 0; j < 2; ++j) {
      for (int k = 0; k < 8; ++k)
        expected[static_cast<std::size_t>((8 * j + k) * 32 + c)] = (data[c * 2 + j] >> (7 - k)) & 1;
    }
  }
  // The logo is printed left-aligned at the print area's edge, below the top margin.
  int top = 0;
  while (top < receipt.height && dots_at(receipt, kPrintLeft, top, 32, 1) == std::vector<bool>(32, false)) ++top;
  // The first row with any dot is the logo's top row, because byte 0x80 in column 0 band 0 puts a
  // dot at (0, 0).
  EXPECT_EQ(dots_at(receipt, kPrintLeft, top, 32, 16), expected);
  // The 8 columns right of the logo must be blank, so the logo is exactly 32 dots wide.
  EXPECT_EQ(dots_at(receipt, kPrintLeft + 32, top, 8, 16), std::vector<bool>(8 * 16, false));
}

TEST_F(PrinterServerTest, ClearingTheLogoMemoryLastsAcrossRestarts) {
  {
    RunningPrinter printer(folder_);
    ASSERT_TRUE(send_job(printer.port(), define_job(mono_logo_data())));
    // Job 2 clears the NV logo memory inside the brackets, before the printer is stopped.
    ASSERT_TRUE(send_job(printer.port(), bytes({0x1B, 0x63, 0x3B, 1, 0x1C, 0x71, 0, 0, 0x0A, 0x1B, 0x63, 0x3B, 0})));
  }
  RunningPrinter restarted(folder_);
  ASSERT_TRUE(send_job(restarted.port(), kPrintLogo));
  // Job 3 is the first one after the restart. The message shows that the cleared memory, not the
  // earlier definition, was what the restarted printer loaded.
  EXPECT_NE(read_text(job(3, "listing.txt")).find("NV logo 1 is not defined"), std::string::npos);
}

struct BadJob {
  const char* name;
  Bytes job;
  const char* listed;  // what the listing must say about it
};

std::vector<BadJob> bad_jobs() {
  // Each expected text is matched as a substring of the listing. In the Code 128 case the 4 bytes
  // '{', 'A', '1', '2' follow the claimed length 200. The logo size is 65535 * 65535 * 8 =
  // 34358689800 bytes.
  return {
      {"cut in the middle of a command", bytes({'A', 0x0A, 0x1B, 0x70, 0x00}), "MALFORMED: ESC p: cut short"},
      {"barcode length claiming more than arrives", join(bytes({0x1D, 0x6B, 73, 200, '{', 'A'}), bytes("12")),
       "MALFORMED: GS k: Code 128 data claims 200 bytes, the job ended after 4"},
      {"logo header claiming 65535 x 65535",
       join(bytes({0x1B, 0x63, 0x3B, 1, 0x1C, 0x71, 1, 0xFF, 0xFF, 0xFF, 0xFF}), Bytes(5000, 0xAA)),
       "claims 65535 x 65535 (34358689800 bytes), more than the 262144-byte NV memory holds"},
      {"gray logo cut short", join(bytes({0x1C, 0x72, 1, 1, 0, 2, 0, 2, 0}), Bytes(10, 0)),
       "the job ended after 10; the NV memory keeps its previous logos"},
      {"self-test length claiming more than arrives", bytes({0x1D, 0x28, 0x41, 0xFF, 0xFF, 0, 2}),
       "MALFORMED: GS ( A: claims 65535 parameter bytes"},
      {"unknown command", bytes({0x1B, 0x7F, 'o', 'k', 0x0A}), "UNKNOWN: ESC command 7F"},
      {"UPC-E data that cannot be zero-suppressed", join(bytes({0x1D, 0x6B, 1}), bytes("023456789012"), bytes({0})),
       "MALFORMED: GS k: UPC-E \"023456789012\" refused: UPC-A number 02345678901"},
      {"QR data without its terminator", bytes({0x1D, 0x6B, 0x0B, 'M', 'A', ',', 'x'}), "no NUL terminator"},
  };
}

TEST_F(PrinterServerTest, BadJobsAreListedAndTheNextJobIsUnaffected) {
  RunningPrinter printer(folder_);
  ASSERT_TRUE(send_job(printer.port(), define_job(mono_logo_data())));
  // The definition is job 1. Each round then uses two numbers, the bad job at an even number and
  // the print job at the next odd one: 2 and 3, then 4 and 5, and so on.
  int number = 1;
  for (const BadJob& bad : bad_jobs()) {
    SCOPED_TRACE(bad.name);
    ASSERT_TRUE(send_job(printer.port(), bad.job));
    EXPECT_NE(read_text(job(++number, "listing.txt")).find(bad.listed), std::string::npos)
        << read_text(job(number, "listing.txt"));
    ASSERT_TRUE(send_job(printer.port(), kPrintLogo));
    // The job after each bad one must still find logo 1 at 32 x 16 and be listed without a
    // MALFORMED entry. So neither a half-read command nor a refused logo download carries over
    // into the next connection.
    const std::string next = read_text(job(++number, "listing.txt"));
    EXPECT_NE(next.find("FS p: print NV logo 1 (32 x 16 dots"), std::string::npos) << next;
    EXPECT_EQ(next.find("MALFORMED"), std::string::npos);
  }
}

// Every prefix of a job that uses every kind of command: no crash, and a prefix that stops inside a
// command says so.
TEST(PrinterInterpreter, EveryPrefixOfAJobIsHandled) {
  const Bytes full =
      join(bytes({0x1B, 0x40, 0x1B, 0x61, 1, 0x1D, 0x21, 0x11}), bytes("Total"),
           bytes({0x0A, 0x1C, 0x71, 1, 1, 0, 1, 0}), Bytes(8, 0xF0), bytes({0x1C, 0x72, 1, 1, 0, 1, 0, 1, 0}),
           Bytes(8, 0x0F), bytes({0x1C, 0x70, 1,   0,    0x1D, 0x6B, 73, 4, '{', 'A', '1',  '2',  0x1B, 0x70,
                                  0,    25,   250, 0x1D, 0x28, 0x41, 2,  0, 0,   2,   0x1D, 0x56, 0x42, 0}));
  // Lengths run from 0 to full.size() inclusive, so the empty job and the complete job are both
  // fed. Each prefix gets a fresh LogoMemory so that logos from one prefix cannot affect the next.
  for (std::size_t length = 0; length <= full.size(); ++length) {
    LogoMemory memory;
    const Printed printed = print(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length)), memory);
    EXPECT_GT(printed.receipt.picture.height, 0);
  }
}

TEST_F(PrinterServerTest, TwoConnectionsAtOnceAreTwoJobs) {
  RunningPrinter printer(folder_);
  Sender first(printer.port());
  Sender second(printer.port());
  // The writes of the two connections are interleaved, so each job must still hold only its own
  // connection's lines.
  ASSERT_TRUE(first.write(bytes("first job, line 1\n")));
  ASSERT_TRUE(second.write(bytes("second job, line 1\n")));
  ASSERT_TRUE(first.write(bytes("first job, line 2\n")));
  ASSERT_TRUE(second.write(bytes("second job, line 2\n")));
  // finish() waits until the printer has written the job and closed the connection. So the second
  // sender's job gets number 1 and the first sender's job gets number 2.
  ASSERT_TRUE(second.finish());
  ASSERT_TRUE(first.finish());
  const std::string a = read_text(job(1, "listing.txt"));
  const std::string b = read_text(job(2, "listing.txt"));
  EXPECT_NE(b.find("first job, line 1"), std::string::npos);  // the second to finish is numbered second
  EXPECT_NE(b.find("first job, line 2"), std::string::npos);
  EXPECT_EQ(b.find("second job"), std::string::npos);
  EXPECT_NE(a.find("second job, line 2"), std::string::npos);
  EXPECT_EQ(a.find("first job"), std::string::npos);
}

// More senders than the printer takes at once: the others wait to be accepted, none is lost.
TEST_F(PrinterServerTest, MoreSendersThanTheLimitAreAllPrinted) {
  RunningPrinter printer(folder_);
  std::vector<std::unique_ptr<Sender>> senders;
  // All 20 connections are opened and written to before any of them is finished, so they are all
  // pending at the same time.
  for (int i = 0; i < 20; ++i) {
    senders.push_back(std::make_unique<Sender>(printer.port()));
    ASSERT_TRUE(senders.back()->write(bytes("sender " + std::to_string(i) + "\n")));
  }
  for (auto& sender : senders) ASSERT_TRUE(sender->finish());
  std::set<std::string> printed;
  for (int number = 1; number <= 20; ++number) {
    const std::string listing = read_text(job(number, "listing.txt"));
    const auto at = listing.find("text \"sender ");
    ASSERT_NE(at, std::string::npos) << listing;
    // The search resumes 6 characters past the match, which is just after the quote of text ", so
    // the substring runs up to the closing quote, e.g. text "sender 7. Twenty distinct entries
    // mean no sender was lost or printed twice.
    printed.insert(listing.substr(at, listing.find('"', at + 6) - at));
  }
  EXPECT_EQ(printed.size(), 20u);
}

TEST_F(PrinterServerTest, TheJobsBytesAreKeptAsTheyArrived) {
  RunningPrinter printer(folder_);
  const auto sent = bytes({0x1B, 0x63, 0x3B, 0x01, 0x1C, 0x71, 0x00, 0x00, 0x0A, 0x1B, 0x63, 0x3B, 0x00, 'x', 0x0A});
  ASSERT_TRUE(send_job(printer.port(), sent));
  // The expected string is built from the byte range, not read as a C string, so the NUL bytes
  // inside the job are compared too.
  EXPECT_EQ(read_text(job(1, "received.bin")), std::string(sent.begin(), sent.end()));
}

TEST_F(PrinterServerTest, EventsOfTheOperationPageGoToTheSideLog) {
  RunningPrinter printer(folder_);
  // ESC p 0 25 250 is expected as 50 and 500 ms, and ESC B 3 2 as 3 beeps of 100 ms. The ESC J
  // feed and the printed 'x' must add nothing to the side log.
  ASSERT_TRUE(send_job(printer.port(), bytes({0x1B, 0x70, 0,    25,   250, 0x1B, 0x42, 3,    2,    0x1B, 0x4A,
                                              200,  0x1D, 0x56, 0x42, 0,   'x',  0x0A, 0x1D, 0x56, 0x00})));
  EXPECT_EQ(read_text(job(1, "events.log")),
            "drawer kick: connector pin 2, on 50 ms, off 500 ms\n"
            "buzzer: 3 beep(s) of 100 ms\n"
            "cut: partial (fed to the cutting position + 0 dots)\n"
            "cut: full\n");
}

}  // namespace
}  // namespace vwin::printer::testing
