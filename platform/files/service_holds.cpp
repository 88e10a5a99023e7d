// Each service's holds are one text file, state/service-holds/<SERVICE>.holds, a line per held file:
// "<share mode> <device> <inode> <Linux path>". A hold follows the file it was made on, as an open
// does: through a rename, and not to a new file given the old name. (Should a file held with
// FILE_SHARE_DELETE be deleted and its inode number reused, the new file would count as held until
// the service releases its holds.) The list is replaced atomically (written beside, then renamed)
// under an exclusive lock of state/service-holds/.lock, so readers always see a whole list.
#include "files/service_holds.h"

#include <fcntl.h>

#include <cerrno>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "base/base.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "winerror.h"

namespace vwin::files {
namespace {

namespace fs = std::filesystem;

constexpr DWORD kHoldAccess = FILE_READ_DATA | FILE_EXECUTE;

fs::path holds_dir() {
  return machine().state_dir() / "service-holds";
}

// A file name for the service: its upper-case name, with anything but letters and digits as _XXXX.
fs::path holds_file(std::u16string_view service) {
  std::string name;
  for (char16_t c : upcase(service)) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) {
      name += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "_%04X", static_cast<unsigned>(c));
      name += escaped;
    }
  }
  return holds_dir() / (name + ".holds");
}

struct Hold {
  DWORD share = 0;
  unsigned long long device = 0, inode = 0;
  std::string path;
  auto operator<=>(const Hold&) const = default;
};
using Holds = std::set<Hold>;

Holds read_holds(const fs::path& file) {
  Holds holds;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Hold hold;
    if (fields >> hold.share >> hold.device >> hold.inode && fields.get() == ' ' && std::getline(fields, hold.path))
      holds.insert(std::move(hold));
  }
  return holds;
}

bool write_holds(const fs::path& file, const Holds& holds) {
  std::error_code ec;
  if (holds.empty()) return fs::remove(file, ec) || !ec;
  std::ostringstream text;
  for (const Hold& h : holds) text << h.share << ' ' << h.device << ' ' << h.inode << ' ' << h.path << '\n';
  // Holds last while the service runs; a machine that loses power loses its services' holds anyway.
  return write_file_atomically(file, text.str(), Durability::replace) == 0;
}

// Changes the service's list under the folder's lock.
template <typename Change>
bool update_holds(std::u16string_view service, Change change) {
  std::error_code ec;
  fs::create_directories(holds_dir(), ec);
  const FileLock lock(holds_dir() / ".lock");
  if (!lock.locked()) {
    SetLastError(error_from_errno(lock.error(), holds_dir()));
    return false;
  }
  const fs::path file = holds_file(service);
  Holds holds = read_holds(file);
  change(holds);
  if (write_holds(file, holds)) return true;
  SetLastError(ERROR_WRITE_FAULT);
  return false;
}

}  // namespace

bool hold_for_service(std::u16string_view service, const fs::path& host, DWORD share) {
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0) {
    SetLastError(error_from_errno(errno, host));
    return false;
  }
  const Hold hold{share & kShareAll, st.st_dev, st.st_ino, host.string()};
  return update_holds(service, [&](Holds& holds) { holds.insert(hold); });
}

void release_service_holds(std::u16string_view service) {
  update_holds(service, [](Holds& holds) { holds.clear(); });
}

bool service_holds_allow(const struct stat& st, const OpenMode& mode) {
  std::error_code ec;
  for (fs::directory_iterator it(holds_dir(), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".holds") continue;
    for (const Hold& hold : read_holds(it->path())) {
      if (hold.device != st.st_dev || hold.inode != st.st_ino) continue;
      if (!compatible(OpenMode::of(kHoldAccess, hold.share), mode)) return false;
    }
  }
  return true;
}

}  // namespace vwin::files
