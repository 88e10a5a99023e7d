// Crash safety of a store (a hive, an INI file, a spool file): a child process makes numbered changes
// one after another and reports each change once the store has committed it, through a pipe; the
// parent kills it (SIGKILL) after a random number of reports, so that it dies at a random point of the
// change it is making. Then the parent checks the store. Round after round, bounded by a number of
// rounds and by a time budget, so that a slow machine runs fewer rounds rather than a longer test.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

namespace vwin::testing {

struct KillPlan {
  int rounds = 300;
  std::chrono::milliseconds budget{10000};
  int most_reports_per_round = 4;  // a round kills after 0 ... this many reports
  unsigned seed = 20261215;
};

struct KillOutcome {
  int rounds = 0;
  std::vector<int> committed;  // every change number reported, in order
};

// Runs the rounds. In the child, `make_change(n)` makes change n and returns whether the store
// committed it; the child starts each round at the number after the last one the parent has seen
// (reported or not, a change in flight may have landed). After each kill, `check(committed)` is given
// every change reported so far and examines the store in the parent (with gtest assertions); a check
// that fails ends the rounds.
KillOutcome run_killed_writers(const KillPlan& plan, const std::function<void()>& child_setup,
                               const std::function<bool(int change)>& make_change,
                               const std::function<void(const std::vector<int>& committed)>& check);

}  // namespace vwin::testing
