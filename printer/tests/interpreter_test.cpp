// The interpreter on the download jobs and on text: gray logos decoded to their 16 levels, the logo
// memory cleared, lines wrapped at the print width, and the listing of a whole job.
#include <gtest/gtest.h>

#include "printer_test_support.h"

namespace vwin::printer::testing {
namespace {

// A gray picture packed as a gray logo download carries it: per row four plane rows for bits 7..4,
// leftmost pixel in the top bit, a set bit where that bit of the level is 0; rows padded to X bytes.
Bytes gray_logo_job(const std::vector<std::vector<int>>& levels, int row_bytes) {
  const int height = static_cast<int>(levels.size());
  Bytes data;
  for (const auto& row : levels) {
    for (int bit = 7; bit >= 4; --bit) {
      for (int n = 0; n < row_bytes; ++n) {
        int byte = 0;
        for (int l = 0; l < 8; ++l) {
          const std::size_t x = static_cast<std::size_t>(8 * n + l);
          const int level = x < row.size() ? row[x] : 255;
          if (!((level >> bit) & 1)) byte |= 0x80 >> l;
        }
        data.push_back(static_cast<std::uint8_t>(byte));
      }
    }
  }
  if ((4 * height) % 8) data.insert(data.end(), static_cast<std::size_t>(4 * row_bytes), 0);
  const int units = (4 * height + 7) / 8;
  return join(bytes({0x1B, 0x63, 0x3B, 1, 0x1C, 0x72, 1, 1, 0, row_bytes, 0, units, 0}), data,
              bytes({0x0A, 0x1B, 0x63, 0x3B, 0}));
}

TEST(PrinterInterpreter, GrayLogoKeepsSixteenLevels) {
  // 100 x 3 pixels: levels 0..255 across, different per row; X = 13, Y = 2 (four zero plane rows added).
  std::vector<std::vector<int>> levels(3, std::vector<int>(100));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 100; ++x)
      levels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = (x * 7 + y * 50) % 256;
  }
  LogoMemory memory;
  const PrintJob job = interpret(gray_logo_job(levels, 13), memory);
  EXPECT_EQ(job.listing.problems(), 0u) << job.listing.to_text();
  ASSERT_EQ(memory.logos().size(), 1u);
  const Logo& logo = *memory.logos()[0];
  EXPECT_EQ(logo.kind, LogoKind::gray);
  ASSERT_EQ(logo.width, 104);
  ASSERT_EQ(logo.height, 4);  // the three rows and the added blank one
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 104; ++x) {
      const int level = x < 100 ? levels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] : 255;
      EXPECT_EQ(logo.darkness[static_cast<std::size_t>(y * 104 + x)], 15 - (level >> 4)) << x << "," << y;
    }
  }
}

TEST(PrinterInterpreter, ClearAllLogosEmptiesTheMemory) {
  LogoMemory memory;
  interpret(join(bytes({0x1C, 0x71, 1, 1, 0, 1, 0}), Bytes(8, 0xFF)), memory);
  ASSERT_EQ(memory.logos().size(), 1u);
  const PrintJob job = interpret(bytes({0x1B, 0x63, 0x3B, 1, 0x1C, 0x71, 0, 0, 0x0A, 0x1B, 0x63, 0x3B, 0}), memory);
  EXPECT_TRUE(memory.logos().empty());
  EXPECT_TRUE(job.logos_changed);
  EXPECT_EQ(job.listing.to_text(),
            "offset    bytes                                 meaning\n"
            "00000000  1B 63 3B 01                           ESC c ; 1: opening bracket (download and maintenance "
            "commands follow)\n"
            "00000004  1C 71 00                              FS q 0: clear the NV logo memory\n"
            "00000007  00                                    NUL: ignored\n"
            "00000008  0A                                    LF: print the line and feed one line\n"
            "00000009  1B 63 3B 00                           ESC c ; 0: closing bracket\n");
}

TEST(PrinterInterpreter, LinesWrapAtThePrintWidth) {
  struct Case {
    Bytes job;
    std::vector<std::size_t> line_lengths;
  };
  const Case cases[] = {
      {join(Bytes(50, 'a'), bytes({0x0A})), {42, 8}},                             // font A: 42 characters
      {join(bytes({0x1B, 0x4D, 1}), Bytes(60, 'b'), bytes({0x0A})), {56, 4}},     // font B: 56
      {join(bytes({0x1D, 0x21, 0x10}), Bytes(22, 'c'), bytes({0x0A})), {21, 1}},  // double width: 21
      {bytes("no line feed"), {}},                                                // stays in the line buffer
  };
  for (const Case& c : cases) {
    LogoMemory memory;
    const PrintJob job = interpret(c.job, memory);
    std::vector<std::size_t> lengths;
    for (const PrintOp& op : job.ops) {
      if (const auto* line = std::get_if<LineOp>(&op)) lengths.push_back(line->runs.at(0).bytes.size());
    }
    EXPECT_EQ(lengths, c.line_lengths);
  }
}

TEST(PrinterInterpreter, TheOneDCodeExampleIsListedCommandByCommand) {
  const Bytes job = join(bytes({0x1D, 0x66, 0, 0x1D, 0x48, 0, 0x1D, 0x77, 3, 0x1D, 0x68, 0xA3, 0x1D, 0x6B, 0}),
                         bytes("123456789012"), bytes({0, 0x0A, 0x1D, 0x56, 0x42, 0}));
  LogoMemory memory;
  const PrintJob job_result = interpret(job, memory);
  std::vector<std::string> meanings;
  for (const auto& entry : job_result.listing.entries()) meanings.push_back(entry.meaning);
  EXPECT_EQ(meanings,
            (std::vector<std::string>{
                "GS f: HRI font A", "GS H: HRI not printed", "GS w: module width 3 dots", "GS h: bar height 163 dots",
                "GS k: print UPC-A \"123456789012\" (NUL-terminated form)", "LF: print the line and feed one line",
                "GS V: feed to the cutting position and 0 dots more, then partial cut"}));
  EXPECT_EQ(job_result.events, std::vector<std::string>{"cut: partial (fed to the cutting position + 0 dots)"});
}

}  // namespace
}  // namespace vwin::printer::testing

namespace vwin::printer::testing {
namespace {

// Random bytes, biased towards command prefixes: every byte of every job is listed exactly once, in
// order, whatever the bytes are, and the receipt is drawn.
TEST(PrinterInterpreter, ListingAccountsForEveryByteOfAnyJob) {
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  constexpr std::uint8_t kBiased[] = {0x1B, 0x1D, 0x1C, 0x10, 0x0A, 0x00, 'k', 'q', 'p', '(', 'A', 0xFF};
  for (int round = 0; round < 300; ++round) {
    Bytes job(1 + next() % 400);
    for (auto& byte : job) {
      byte = next() % 3 == 0 ? kBiased[next() % sizeof kBiased] : static_cast<std::uint8_t>(next());
    }
    LogoMemory memory;
    const Printed printed = print(job, memory);
    std::size_t covered = 0;
    for (const auto& entry : printed.job.listing.entries()) {
      ASSERT_EQ(entry.offset, covered) << printed.job.listing.to_text();
      covered += entry.length;
    }
    EXPECT_EQ(covered, job.size());
    EXPECT_GT(printed.receipt.picture.height, 0);
  }
}

}  // namespace
}  // namespace vwin::printer::testing

namespace vwin::printer::testing {
namespace {

// A text job far longer than any receipt: the picture stops at its length limit, the listing says where,
// and the listing keeps a bounded number of entries while counting the rest.
TEST(PrinterInterpreter, AVeryLongJobHasABoundedPictureAndListing) {
  Bytes job;
  const std::string line = "A line of a very long text job, 48 characters.\n";
  while (job.size() < (4u << 20)) job.insert(job.end(), line.begin(), line.end());
  LogoMemory memory;
  const Printed printed = print(job, memory);
  EXPECT_TRUE(printed.job.paper_limit_reached);
  EXPECT_LE(printed.receipt.picture.height, kMaxPaperLength + 100);
  EXPECT_EQ(printed.job.listing.entries().size(), kMaxListingEntries);
  EXPECT_EQ(printed.job.listing.entries().size() + printed.job.listing.omitted(), 2 * (job.size() / line.size()) + 1);
  EXPECT_NE(printed.job.listing.to_text().find("the receipt picture ends here"), std::string::npos);
}

}  // namespace
}  // namespace vwin::printer::testing
