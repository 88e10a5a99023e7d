// A process writing the machine's hive killed at a random point, a few hundred times: the hive always
// reads back whole and holds every change its writer was told was made.
#include <gtest/gtest.h>

#include <string>

#include "killed_writer.h"
#include "registry/registry.h"
#include "registry_fixture.h"

namespace vwin::testing {
namespace {

constexpr const char16_t* kKey = u"SOFTWARE\\CrashSafety";

std::u16string change_name(int change) {
  std::u16string name = u"Change";
  for (char c : std::to_string(change)) name += static_cast<char16_t>(c);
  return name;
}

class HiveCrashSafetyTest : public RegistryTest {};

TEST_F(HiveCrashSafetyTest, AKilledWriterNeverLosesACommittedChangeOrCutsTheHive) {
  create(HKEY_LOCAL_MACHINE, kKey);
  // Each change syncs the hive to the disk, so this store gets twice the usual time.
  KillPlan plan;
  plan.budget *= 2;
  const KillOutcome outcome = run_killed_writers(
      plan, [&] { machine_.reattach(Bitness::b64); },
      [](int change) {
        // Each change also rewrites one large value, so that the writer spends its time in the file.
        return registry::write_dword(HKEY_LOCAL_MACHINE, kKey, change_name(change), static_cast<DWORD>(change)) ==
                   ERROR_SUCCESS &&
               registry::write_value(HKEY_LOCAL_MACHINE, kKey, u"Ballast",
                                     {REG_BINARY, std::vector<BYTE>(8192, static_cast<BYTE>(change))}) == ERROR_SUCCESS;
      },
      [&](const std::vector<int>& committed) {
        // Every commitment so far: the new ones and, to catch a later loss, every earlier one.
        for (int change : committed) {
          const auto value = registry::read_dword(HKEY_LOCAL_MACHINE, kKey, change_name(change));
          ASSERT_TRUE(value.has_value()) << "change " << change << " lost; " << registry::hive_error();
          ASSERT_EQ(*value, static_cast<DWORD>(change));
        }
        if (committed.empty()) return;
        registry::Data ballast;
        ASSERT_EQ(registry::read_value(HKEY_LOCAL_MACHINE, kKey, u"Ballast", ballast), ERROR_SUCCESS)
            << registry::hive_error();
        ASSERT_EQ(ballast.bytes.size(), 8192u);
      });
  RecordProperty("rounds", outcome.rounds);
  EXPECT_GE(outcome.rounds, 20) << "too few rounds in the time budget to mean anything";
  EXPECT_FALSE(outcome.committed.empty());
}

}  // namespace
}  // namespace vwin::testing
