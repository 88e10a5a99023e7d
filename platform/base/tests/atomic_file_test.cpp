/*
 * Tests write_file_atomically and FileLock on a real folder under the system temp directory. Each
 * test gets a fresh folder named after the process id, cleared before and removed after, so
 * directory entry counts reflect only what the test wrote. The write tests check three things: a
 * write replaces the whole content in both durability modes, a failed write returns its errno and
 * keeps the old file with no stray entries, and the optional descriptor refers to the file now at
 * the target name. The lock test forks a child that tries the same lock without blocking.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/base.h"

namespace vwin {
namespace {

namespace fs = std::filesystem;

class FileOnDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid suffix keeps test processes running at the same time apart, and remove_all clears
    // anything a previous run with the same pid left behind.
    folder_ = fs::temp_directory_path() / ("vwin-atomic-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string read(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::size_t entries() const {
    // Counts direct children only. A leftover temporary file beside the target would raise the
    // count.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }

  fs::path folder_;
};

TEST_F(FileOnDiskTest, ReplacesTheContentWholeInEitherDurability) {
  const fs::path file = folder_ / "state.txt";
  // Each mode writes twice, so replacing an existing file is covered in both; the second mode
  // starts from the file the first one left.
  for (const Durability durability : {Durability::replace, Durability::synced}) {
    ASSERT_EQ(write_file_atomically(file, "first\n", durability), 0);
    ASSERT_EQ(write_file_atomically(file, "second", durability), 0);
    EXPECT_EQ(read(file), "second");
    EXPECT_EQ(entries(), 1u) << "no temporary file is left beside the target";
  }
}

TEST_F(FileOnDiskTest, AFailedWriteKeepsTheOldContentAndLeavesNothingBehind) {
  const fs::path file = folder_ / "state.txt";
  ASSERT_EQ(write_file_atomically(file, "old", Durability::replace), 0);
  fs::create_directories(folder_ / "a-folder" / "inside");
  struct Case {
    const char* what;
    fs::path target;
    int error;
  };
  // The second target is a folder holding another folder, so the write is expected to fail with
  // EISDIR rather than replace it.
  const Case cases[] = {
      {"missing folder", folder_ / "missing" / "state.txt", ENOENT},
      {"a folder that is not empty", folder_ / "a-folder", EISDIR},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(write_file_atomically(c.target, "new", Durability::synced), c.error) << c.what;
    EXPECT_EQ(read(file), "old") << c.what;
    // Two entries: state.txt and a-folder. The missing folder must not have been created by the
    // failed write.
    EXPECT_EQ(entries(), 2u) << c.what;
  }
}

TEST_F(FileOnDiskTest, HandsOverTheNewFileOpen) {
  const fs::path file = folder_ / "hive.reg";
  UniqueFd written;
  ASSERT_EQ(write_file_atomically(file, "REGEDIT4\n", Durability::synced, &written), 0);
  ASSERT_TRUE(written.valid());
  struct stat by_descriptor {};
  struct stat by_name {};
  ASSERT_EQ(::fstat(written.get(), &by_descriptor), 0);
  ASSERT_EQ(::stat(file.c_str(), &by_name), 0);
  // A matching inode shows the handed-over descriptor is the file now at that name, not some other
  // file.
  EXPECT_EQ(by_descriptor.st_ino, by_name.st_ino);
}

// The lock is held against other processes: a child that tries the same lock file without waiting
// fails while the parent holds it, and succeeds once the parent's lock is gone.
TEST_F(FileOnDiskTest, FileLockExcludesOtherProcessesUntilReleased) {
  const fs::path lock_file = folder_ / ".lock";
  const auto child_can_lock = [&] {
    const pid_t child = ::fork();
    if (child == 0) {
      // The child opens without O_CREAT, so this relies on FileLock having created the file.
      // LOCK_NB makes a held lock fail at once instead of blocking the test.
      const UniqueFd fd(::open(lock_file.c_str(), O_RDWR | O_CLOEXEC));
      // The result goes back as the exit status, since the child cannot report gtest failures.
      // _exit keeps the child from running the parent's exit handlers.
      _exit(fd.valid() && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  {
    const FileLock lock(lock_file);
    ASSERT_TRUE(lock.locked());
    EXPECT_FALSE(child_can_lock());
  }
  EXPECT_TRUE(child_can_lock());
  // A lock whose folder does not exist reports not locked and keeps errno ENOENT for the caller.
  const FileLock missing_folder(folder_ / "missing" / ".lock");
  EXPECT_FALSE(missing_folder.locked());
  EXPECT_EQ(missing_folder.error(), ENOENT);
}

}  // namespace
}  // namespace vwin
