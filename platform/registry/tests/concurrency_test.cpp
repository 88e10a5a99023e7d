// Several processes on one hive: concurrent writers lose no change, a writer killed at any moment
// leaves a whole hive.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>

#include "registry/registry.h"
#include "registry_fixture.h"

namespace vwin::testing {
namespace {

constexpr const char16_t* kKey = u"Software\\Race";

std::u16string value_name(int writer, int n) {
  return u"w" + std::u16string(1, static_cast<char16_t>(u'0' + writer)) + u"_" +
         std::u16string(1, static_cast<char16_t>(u'A' + n / 26)) +
         std::u16string(1, static_cast<char16_t>(u'a' + n % 26));
}

// Kills and reaps the child when the test leaves, whatever path it takes.
class KilledAtExit {
 public:
  explicit KilledAtExit(pid_t pid) : pid_(pid) {}
  ~KilledAtExit() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  KilledAtExit(const KilledAtExit&) = delete;
  KilledAtExit& operator=(const KilledAtExit&) = delete;

 private:
  pid_t pid_;
};

class ConcurrencyTest : public RegistryTest {
 protected:
  // Runs `work` in a child process attached to this test's machine; returns the child's pid.
  template <typename Work>
  pid_t spawn(Work work) {
    const pid_t child = fork();
    if (child == 0) {
      machine_.reattach(Bitness::b64);
      _exit(work() ? 0 : 1);
    }
    return child;
  }
};

TEST_F(ConcurrencyTest, ConcurrentWritersLoseNoChange) {
  constexpr int kWriters = 3;
  constexpr int kValuesEach = 40;
  create(HKEY_CURRENT_USER, kKey);
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    children.push_back(spawn([w] {
      for (int n = 0; n < kValuesEach; ++n)
        if (registry::write_dword(HKEY_CURRENT_USER, kKey, value_name(w, n), static_cast<DWORD>(w * 1000 + n)) !=
            ERROR_SUCCESS)
          return false;
      return true;
    }));
    ASSERT_NE(children.back(), -1);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(registry::value_names(HKEY_CURRENT_USER, kKey).size(), static_cast<std::size_t>(kWriters * kValuesEach));
  for (int w = 0; w < kWriters; ++w)
    for (int n = 0; n < kValuesEach; ++n)
      EXPECT_EQ(registry::read_dword(HKEY_CURRENT_USER, kKey, value_name(w, n)), static_cast<DWORD>(w * 1000 + n));
}

constexpr std::size_t kBlobSize = 16 * 1024;

// The blob holds the number of its write in its first four bytes and that number modulo 251 in the rest.
std::vector<BYTE> make_blob(int n) {
  std::vector<BYTE> blob(kBlobSize, static_cast<BYTE>(n % 251));
  std::copy_n(dword_bytes(static_cast<DWORD>(n)).begin(), 4, blob.begin());
  return blob;
}

void expect_whole_blob(int last_reported) {
  registry::Data blob;
  ASSERT_EQ(registry::read_value(HKEY_CURRENT_USER, kKey, u"Blob", blob), ERROR_SUCCESS) << registry::hive_error();
  ASSERT_EQ(blob.bytes.size(), kBlobSize);
  const DWORD written = blob.bytes[0] | (blob.bytes[1] << 8) | (blob.bytes[2] << 16) | (DWORD{blob.bytes[3]} << 24);
  EXPECT_GE(written, static_cast<DWORD>(last_reported)) << "a reported write is never lost";
  EXPECT_EQ(blob.bytes, make_blob(static_cast<int>(written)));
}

// The child rewrites one large value in a loop and reports each completed write through a pipe; the
// parent reads the hive at each report and kills the child after a random number of them, while it is
// writing the next one.
TEST_F(ConcurrencyTest, AWriterKilledAtAnyMomentLeavesAWholeHive) {
  constexpr int kRounds = 20;
  std::mt19937 random(20240611);
  create(HKEY_CURRENT_USER, kKey);
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const pid_t child = spawn([&] {
      close(pipe_fds[0]);
      for (int i = 0;; ++i) {
        if (registry::write_value(HKEY_CURRENT_USER, kKey, u"Blob", {REG_BINARY, make_blob(i)}) != ERROR_SUCCESS)
          return false;
        if (write(pipe_fds[1], &i, sizeof i) != sizeof i) return false;
      }
    });
    ASSERT_NE(child, -1);
    close(pipe_fds[1]);
    const int reports = std::uniform_int_distribution<int>(1, 6)(random);
    int last = -1;
    {
      const KilledAtExit killer(child);
      for (int n = 0; n < reports; ++n) {
        ASSERT_EQ(read(pipe_fds[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
        expect_whole_blob(last);
      }
    }
    close(pipe_fds[0]);

    expect_whole_blob(last);
    ASSERT_EQ(registry::write_dword(HKEY_CURRENT_USER, kKey, u"Round" + std::u16string(1, char16_t(u'A' + round)),
                                    static_cast<DWORD>(round)),
              ERROR_SUCCESS);
  }
  EXPECT_EQ(registry::value_names(HKEY_CURRENT_USER, kKey).size(), static_cast<std::size_t>(kRounds + 1));
}

}  // namespace
}  // namespace vwin::testing
