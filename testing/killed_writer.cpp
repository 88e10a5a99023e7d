#include "killed_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

namespace vwin::testing {
namespace {

// The child: makes changes from `first` on, reporting each committed one, until it is killed.
[[noreturn]] void write_until_killed(int report_fd, int first, const std::function<void()>& child_setup,
                                     const std::function<bool(int)>& make_change) {
  child_setup();
  for (int n = first;; ++n) {
    if (!make_change(n)) _exit(1);
    if (write(report_fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(2);
  }
}

bool read_report(int fd, int& change) {
  return read(fd, &change, sizeof change) == static_cast<ssize_t>(sizeof change);
}

}  // namespace

KillOutcome run_killed_writers(const KillPlan& plan, const std::function<void()>& child_setup,
                               const std::function<bool(int change)>& make_change,
                               const std::function<void(const std::vector<int>& committed)>& check) {
  KillOutcome outcome;
  std::mt19937 random(plan.seed);
  std::uniform_int_distribution<int> reports_before_kill(0, plan.most_reports_per_round);
  const auto deadline = std::chrono::steady_clock::now() + plan.budget;
  int next = 0;
  while (outcome.rounds < plan.rounds && std::chrono::steady_clock::now() < deadline) {
    int fds[2];
    if (pipe(fds) != 0) {
      ADD_FAILURE() << "pipe failed";
      break;
    }
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      write_until_killed(fds[1], next, child_setup, make_change);
    }
    close(fds[1]);
    if (child < 0) {
      close(fds[0]);
      ADD_FAILURE() << "fork failed";
      break;
    }
    // Kill right after the chosen report: the child is then inside its next change.
    const int wanted = reports_before_kill(random);
    int change = next - 1;
    for (int seen = 0; seen < wanted && read_report(fds[0], change); ++seen) outcome.committed.push_back(change);
    kill(child, SIGKILL);
    // Reports written before the kill are commitments too.
    while (read_report(fds[0], change)) outcome.committed.push_back(change);
    // The next round starts after the change that was in flight, which may or may not have landed.
    next = change + 2;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
      ADD_FAILURE() << "the writer stopped by itself (exit " << WEXITSTATUS(status) << ") before it was killed";
      break;
    }
    ++outcome.rounds;
    check(outcome.committed);
    if (::testing::Test::HasFailure()) break;
  }
  return outcome;
}

}  // namespace vwin::testing
