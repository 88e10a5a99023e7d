// Hive files on disk: read when they changed, written whole and atomically under a lock file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/base.h"
#include "machine/machine.h"
#include "registry/internal.h"

namespace vwin::registry {

namespace {

FileIdentity identity_of(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec,
          st.st_ctim.tv_sec * 1'000'000'000LL + st.st_ctim.tv_nsec};
}

bool read_all(int fd, std::string& out) {
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n == 0) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    out.append(chunk, static_cast<std::size_t>(n));
  }
}

// The file beside the hive whose lock serialises the hive's changes across processes.
std::filesystem::path lock_file_of(const std::filesystem::path& hive) {
  return hive.string() + ".lock";
}

}  // namespace

LONG HiveFile::fail(LONG code, std::string message) {
  error_ = std::move(message);
  tree_ = Key{};
  loaded_.reset();
  loaded_fd_ = UniqueFd();
  return code;
}

LONG HiveFile::refresh() {
  struct stat st;
  if (::stat(path_.c_str(), &st) == 0 && loaded_ && *loaded_ == identity_of(st)) return ERROR_SUCCESS;
  UniqueFd fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.valid()) return load(std::move(fd));
  if (errno != ENOENT) return fail(ERROR_CANTREAD, path_.string() + ": " + std::strerror(errno));
  const FileLock lock(lock_file_of(path_));
  if (!lock.locked()) return fail(ERROR_CANTWRITE, lock_file_of(path_).string() + ": " + std::strerror(lock.error()));
  return refresh_locked();
}

LONG HiveFile::refresh_locked() {
  UniqueFd fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.valid()) return load(std::move(fd));
  if (errno != ENOENT) return fail(ERROR_CANTREAD, path_.string() + ": " + std::strerror(errno));
  return write(seed_hive(hive_, machine()));
}

LONG HiveFile::load(UniqueFd fd) {
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return fail(ERROR_CANTREAD, path_.string() + ": " + std::strerror(errno));
  const FileIdentity identity = identity_of(st);
  if (loaded_ && *loaded_ == identity) return ERROR_SUCCESS;
  std::string text;
  if (!read_all(fd.get(), text)) return fail(ERROR_CANTREAD, path_.string() + ": " + std::strerror(errno));
  // Every hive is written ending with a line break: one that stops inside a line was cut short, and
  // reading it would make the loss permanent at the next write.
  if (!text.empty() && text.back() != '\n') {
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    return fail(ERROR_BADDB,
                path_.string() + ":" + std::to_string(lines) + ": the hive ends inside a line (cut short)");
  }
  std::string error;
  auto entries = parse_reg_file(text, path_.string(), error);
  if (!entries) return fail(ERROR_BADDB, error);
  Key tree;
  const std::u16string_view root = hive_root_name(hive_);
  for (const auto& entry : *entries) {
    if (!iequals(entry.root, root))
      return fail(ERROR_BADDB, path_.string() + ":" + std::to_string(entry.line) + ": key outside " + to_utf8(root));
    apply_reg_key(tree, entry.path, entry);
  }
  tree_ = std::move(tree);
  loaded_ = identity;
  loaded_fd_ = std::move(fd);
  error_.clear();
  return ERROR_SUCCESS;
}

LONG HiveFile::change(const std::function<LONG(Key&, bool& changed)>& change) {
  const FileLock lock(lock_file_of(path_));
  if (!lock.locked()) return fail(ERROR_CANTWRITE, lock_file_of(path_).string() + ": " + std::strerror(lock.error()));
  if (LONG r = refresh_locked(); r != ERROR_SUCCESS) return r;
  Key working = tree_;
  bool changed = false;
  const LONG result = change(working, changed);
  if (result != ERROR_SUCCESS || !changed) return result;
  return write(std::move(working));
}

// Written beside the hive and renamed over it, so a reader sees the old hive or the new one, whole; and
// synced, so that what a program stored in the registry survives a power loss.
LONG HiveFile::write(Key tree) {
  const std::string text = format_hive(tree, hive_root_name(hive_));
  UniqueFd fd;
  if (const int failure = write_file_atomically(path_, text, Durability::synced, &fd); failure != 0)
    return fail(ERROR_CANTWRITE, path_.string() + ": " + std::strerror(failure));
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return fail(ERROR_CANTREAD, path_.string() + ": " + std::strerror(errno));
  tree_ = std::move(tree);
  loaded_ = identity_of(st);
  loaded_fd_ = std::move(fd);
  error_.clear();
  return ERROR_SUCCESS;
}

FILETIME HiveFile::write_time() const {
  constexpr long long kEpochDifference = 11644473600LL;  // seconds from 1601 to 1970
  const long long ns = loaded_ ? loaded_->mtime_ns : 0;
  const auto ticks =
      static_cast<ULONGLONG>((ns / 1'000'000'000LL + kEpochDifference) * 10'000'000LL + (ns % 1'000'000'000LL) / 100);
  return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace vwin::registry
