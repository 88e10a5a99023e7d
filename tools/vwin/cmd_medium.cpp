// vwin medium: puts the package medium into a machine as a user has it, a folder on drive C from which
// the setup program is run. Copying again replaces the medium's files and keeps anything else there.
//   vwin medium [--from DIR] [--to FOLDER]   (DIR: the assembled medium, by default medium/ of the build
//                                             that vwin belongs to; FOLDER: a Windows folder, C:\Drivane)
#include <filesystem>
#include <iostream>

#include "base/wstr.h"
#include "command.h"
#include "machine/machine.h"

namespace vwin::cli {
namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] = "usage: vwin medium [--from DIR] [--to FOLDER]\n";

fs::path default_medium_folder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "medium";
}

// The medium's relative path as a Windows path below `folder`.
std::u16string windows_path_below(const std::u16string& folder, const fs::path& relative) {
  std::u16string path = folder;
  for (const auto& part : relative) path += u"\\" + to_utf16(part.string());
  return path;
}

// Copies every file of `medium` below the Windows folder; existing folders of the machine are matched
// without regard to case, as Windows matches them. Returns the number of files, or -1 with a message.
long copy_medium(const fs::path& medium, const std::u16string& folder) {
  long copied = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(medium, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const std::u16string target = windows_path_below(folder, fs::relative(it->path(), medium));
    const auto host = host_path(target, PathLimit::none);
    if (!host) {
      std::cerr << "vwin: medium: cannot place " << to_utf8(target) << "\n";
      return -1;
    }
    fs::create_directories(host->parent_path(), ec);
    if (!ec) fs::copy_file(it->path(), *host, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::cerr << "vwin: medium: " << to_utf8(target) << ": " << ec.message() << "\n";
      return -1;
    }
    ++copied;
  }
  if (ec) {
    std::cerr << "vwin: medium: " << medium.string() << ": " << ec.message() << "\n";
    return -1;
  }
  return copied;
}

int medium(Context& context) {
  fs::path from = default_medium_folder();
  std::string to = "C:\\Drivane";
  const auto& args = context.args;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--from" && i + 1 < args.size()) {
      from = args[++i];
    } else if (args[i] == "--to" && i + 1 < args.size()) {
      to = args[++i];
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  if (!fs::is_regular_file(from / "DRVCONFIG" / "setup.ini")) {
    std::cerr << "vwin: medium: " << from.string() << " holds no package medium (no DRVCONFIG/setup.ini)\n";
    return 1;
  }
  // Only a full path on the machine's drive: a relative folder would depend on vwin's own directory.
  const std::u16string wide = to_utf16(to);
  const auto folder = full_path(wide);
  if (wide.size() < 3 || wide[1] != u':' || (wide[2] != u'\\' && wide[2] != u'/') || !folder) {
    std::cerr << "vwin: medium: " << to << " is not a folder on drive C (such as C:\\Drivane)\n";
    return 1;
  }
  const long copied = copy_medium(from, *folder);
  if (copied < 0) return 1;
  std::cout << "The package medium is in " << to_utf8(*folder) << " (" << copied << " files).\n";
  return 0;
}

}  // namespace

VWIN_COMMAND({"medium", "[--from DIR] [--to FOLDER]  put the package medium into the machine (C:\\Drivane)", medium});

}  // namespace vwin::cli
