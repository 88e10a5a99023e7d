// vwin logo: the preview files and logo bytes it writes are those of the plug-in's conversions, and
// pictures it cannot read are refused (exit code 1) with nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "logo_pack.h"
#include "logo_picture.h"
#include "logo_preview.h"
#include "temp_machine.h"

namespace vwin {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;
using testing::run_program;

// Writes value little-endian, least significant byte first, as BMP headers store it.
void PutDword(Bytes& file, std::size_t offset, DWORD value) {
  for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<BYTE>(value >> (8 * i));
}

// A 24-bit picture of `width` x `height` with a gradient, or a 1-bit one of black and white stripes.
Bytes Picture(LONG width, LONG height, WORD bits) {
  // The pixel data starts after the 14-byte file header and 40-byte info header, plus 8 bytes for
  // the two-entry colour table of the 1-bit form.
  const DWORD offset = bits == 24 ? 54 : 62;
  // Rows are padded to whole 4-byte units: 37 pixels of 24 bits are 111 bytes, giving (888 + 31) /
  // 32 * 4 = 112.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  Bytes file(offset + stride * static_cast<std::size_t>(height), 0);
  file[0] = 'B';
  file[1] = 'M';
  // The header fields at 2, 10, 14, 18, 22, 26 and 28 are file size, pixel offset, info header
  // size, width, height, planes and bits per pixel.
  PutDword(file, 2, static_cast<DWORD>(file.size()));
  PutDword(file, 10, offset);
  PutDword(file, 14, 40);
  PutDword(file, 18, static_cast<DWORD>(width));
  PutDword(file, 22, static_cast<DWORD>(height));
  file[26] = 1;
  file[28] = static_cast<BYTE>(bits);
  // The first colour table entry stays zero (black) and the second is white.
  if (bits == 1) PutDword(file, 58, 0x00FFFFFF);
  // In the 1-bit form, 0x0F sets the last four pixels of each eight, giving stripes four pixels
  // wide. The 24-bit form gets a byte pattern that repeats every 251 bytes.
  for (std::size_t i = offset; i < file.size(); ++i) file[i] = static_cast<BYTE>(bits == 1 ? 0x0F : i * 7 % 251);
  return file;
}

class LogoCommand : public ::testing::Test {
 protected:
  LogoCommand() {
    std::string pattern = (fs::temp_directory_path() / "vwin-logo-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place and creates the folder, so each test gets its own
    // folder, which the destructor removes with everything in it.
    dir_ = mkdtemp(pattern.data());
  }
  ~LogoCommand() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const Bytes& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return (dir_ / name).string();
  }
  Bytes Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The expectation marks the test failed when the picture is unreadable, but still returns the
  // default picture so that the comparison can run.
  LogoPicture Parse(const Bytes& file, int bits) const {
    LogoPicture picture;
    EXPECT_EQ(ReadLogoPicture(file, bits, picture), LogoPictureCheck::kReadable);
    return picture;
  }
  fs::path dir_;
};

TEST_F(LogoCommand, ConvertWritesThePreviewBesideThePicture) {
  const Bytes source = Picture(37, 11, 24);
  const std::string path = Write("logo.bmp", source);
  std::string output;
  ASSERT_EQ(run_program("vwin", {"logo", "convert", path, "--method", "3", "--contrast", "-40", "--brightness", "12"},
                        &output),
            0)
      << output;
  // The convert output names the preview it wrote: the picture's stem plus "Temp.bmp", in the
  // picture's folder.
  EXPECT_NE(output.find((dir_ / "logoTemp.bmp").string()), std::string::npos) << output;
  // The test expects --method 3 to give the same bytes as the plug-in's error-diffusion conversion
  // with the same contrast and brightness.
  EXPECT_EQ(Read("logoTemp.bmp"), MonoPreviewFile(Parse(source, 24), kHalftoneErrorDiffuse, -40, 12));

  // A second conversion, here to gray with brightness left at 0, overwrites the same preview name.
  ASSERT_EQ(run_program("vwin", {"logo", "convert", path, "--gray", "--contrast", "55"}), 0);
  EXPECT_EQ(Read("logoTemp.bmp"), GrayPreviewFile(Parse(source, 24), 55, 0));

  const Bytes stripes = Picture(20, 9, 1);
  ASSERT_EQ(run_program("vwin", {"logo", "convert", Write("bw.bmp", stripes), "--gray"}), 0);
  EXPECT_EQ(Read("bwTemp.bmp"), GrayPreviewFile(Parse(stripes, 1), 0, 0));
}

TEST_F(LogoCommand, PackWritesTheLogoAsTheDownloadSendsIt) {
  const Bytes source = Picture(40, 13, 24);
  const std::string path = Write("logo.bmp", source);
  // pack reads a converted preview, not the original picture.
  ASSERT_EQ(run_program("vwin", {"logo", "convert", path, "--method", "1"}), 0);
  const std::string preview = (dir_ / "logoTemp.bmp").string();
  ASSERT_EQ(run_program("vwin", {"logo", "pack", preview, "-o", (dir_ / "mono.bin").string()}), 0);
  LogoData mono;
  ASSERT_TRUE(PackMonoLogoBytes(Read("logoTemp.bmp"), mono));
  // PackMonoLogoBytes is run on the same preview, and the command's file must equal that record.
  EXPECT_EQ(Read("mono.bin"), MonoLogoRecord(mono));

  ASSERT_EQ(run_program("vwin", {"logo", "convert", path, "--gray"}), 0);
  ASSERT_EQ(run_program("vwin", {"logo", "pack", preview, "--gray", "-o", (dir_ / "gray.bin").string()}), 0);
  LogoData gray;
  ASSERT_TRUE(PackGrayLogoBytes(Read("logoTemp.bmp"), gray));
  EXPECT_EQ(Read("gray.bin"), GrayLogoRecord(gray));
  EXPECT_EQ(Read("gray.bin").size(), 6u + 5 * 7 * 8);  // stride 40: X 5; 13 rows: Y 7
}

TEST_F(LogoCommand, RefusalsWriteNothing) {
  Bytes huge = Picture(4, 4, 24);
  // Width and height claim 100000 pixels each while the data is still that of a 4 x 4 picture, so
  // the picture is unreadable.
  PutDword(huge, 18, 100000);
  PutDword(huge, 22, 100000);
  EXPECT_EQ(run_program("vwin", {"logo", "convert", Write("huge.bmp", huge)}), 1);
  Bytes truncated = Picture(4, 4, 24);
  // One byte short of the size the header gives.
  truncated.pop_back();
  EXPECT_EQ(run_program("vwin", {"logo", "convert", Write("cut.bmp", truncated)}), 1);
  const std::string picture = Write("logo.bmp", Picture(4, 4, 24));
  // A 24-bit original, not a preview, cannot be packed: exit 1.
  EXPECT_EQ(run_program("vwin", {"logo", "pack", picture, "-o", (dir_ / "out.bin").string()}), 1);
  for (const auto& args : std::vector<std::vector<std::string>>{{"logo", "convert", picture, "--method", "4"},
                                                                {"logo", "convert", picture, "--contrast", "101"},
                                                                {"logo", "pack", picture},
                                                                {"logo", "shrink", picture}}) {
    // A bad switch value, a missing -o and an unknown sub-command are usage errors with exit 2,
    // told apart from the read failures above.
    EXPECT_EQ(run_program("vwin", args), 2) << args[2] << " " << args.back();
  }
  // None of the refusals left a preview or an output file.
  EXPECT_FALSE(fs::exists(dir_ / "hugeTemp.bmp"));
  EXPECT_FALSE(fs::exists(dir_ / "cutTemp.bmp"));
  EXPECT_FALSE(fs::exists(dir_ / "logoTemp.bmp"));
  EXPECT_FALSE(fs::exists(dir_ / "out.bin"));
}

}  // namespace
}  // namespace vwin
