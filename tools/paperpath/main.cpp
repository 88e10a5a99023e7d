// vwin-paperpath: draws the paper path pictures of the plug-in's event dialog.
//   vwin-paperpath --write DIR   writes the fourteen BMP files and paper_path.rc2 (their BITMAP lines) into DIR
//   vwin-paperpath --check DIR   exit code 1, naming each file, when a file in DIR differs from the drawing
// The pictures are kept in the source tree (resources/paper_path) so that the resource script takes them
// like any other bitmap; the check keeps them and the drawing code in step.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "paper_path_scene.h"

namespace {

namespace fs = std::filesystem;
using namespace vwin::paperpath;

std::vector<std::uint8_t> resource_lines() {
  std::string text =
      "// The paper path pictures of the event dialog, drawn by tools/paperpath (vwin-paperpath --write).\n";
  for (const PaperPathPicture& picture : paper_path_pictures())
    text += std::to_string(picture.resource) + " BITMAP \"" + picture.file + "\"\n";
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Every file the tool makes, with its content.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> outputs() {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
  for (const PaperPathPicture& picture : paper_path_pictures())
    files.emplace_back(picture.file, draw_scene(picture.scene).bmp_file());
  files.emplace_back("paper_path.rc2", resource_lines());
  return files;
}

std::vector<std::uint8_t> read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int write_all(const fs::path& folder) {
  for (const auto& [name, bytes] : outputs()) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << "vwin-paperpath: cannot write " << (folder / name).string() << "\n";
      return 1;
    }
  }
  return 0;
}

int check_all(const fs::path& folder) {
  int stale = 0;
  for (const auto& [name, bytes] : outputs()) {
    if (read(folder / name) == bytes) continue;
    std::cerr << "vwin-paperpath: " << (folder / name).string() << " differs from the drawing\n";
    ++stale;
  }
  return stale == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode == "--write") return write_all(argv[2]);
  if (mode == "--check") return check_all(argv[2]);
  std::cerr << "usage: vwin-paperpath --write|--check FOLDER\n";
  return 2;
}
