// A process writing an INI file killed at a random point, a few hundred times: the file always reads
// back whole (its encoding, its other sections) and holds every key its writer was told was written.
#include <gtest/gtest.h>

#include <string>

#include "killed_writer.h"
#include "profile_fixture.h"
#include "profileapi.h"

namespace vwin::profile::testing {
namespace {

constexpr const char16_t* kFile = u"C:\\Data\\settings.ini";

std::u16string number_text(int n) {
  std::u16string text;
  for (char c : std::to_string(n)) text += static_cast<char16_t>(c);
  return text;
}

std::u16string read_key(const std::u16string& section, const std::u16string& key) {
  WCHAR buffer[64] = {};
  GetPrivateProfileStringW(section.c_str(), key.c_str(), u"(missing)", buffer, 64, kFile);
  return buffer;
}

class ProfileCrashSafetyTest : public ProfileTest {};

TEST_F(ProfileCrashSafetyTest, AKilledWriterNeverLosesACommittedKeyOrCutsTheFile) {
  for (FileKind kind : {FileKind::utf16, FileKind::ansi}) {
    SCOPED_TRACE(kind == FileKind::utf16 ? "UTF-16 file" : "ANSI file");
    put_file(kFile, file_bytes(kind, u"; kept\r\n[Fixed]\r\nName=Receipt printer\r\n"));
    // Half the budget each, so that both encodings run.
    vwin::testing::KillPlan plan;
    plan.budget /= 2;
    plan.rounds /= 2;
    const auto outcome = vwin::testing::run_killed_writers(
        plan, [&] { machine_.reattach(Bitness::b64); },
        [](int change) {
          // Each change adds a key to one of a few sections, so that writes land inside the file too.
          const std::u16string section = u"Section" + number_text(change % 5);
          return WritePrivateProfileStringW(section.c_str(), (u"Key" + number_text(change)).c_str(),
                                            number_text(change).c_str(), kFile) != FALSE;
        },
        [&](const std::vector<int>& committed) {
          const auto bytes = read_file(kFile);
          ASSERT_TRUE(bytes.has_value());
          ASSERT_EQ(bytes->rfind("\xFF\xFE", 0) == 0, kind == FileKind::utf16)
              << "the file's encoding changed: " << bytes->substr(0, 80) << " size " << bytes->size() << " rounds "
              << committed.size();
          ASSERT_EQ(read_key(u"Fixed", u"Name"), u"Receipt printer");
          for (int change : committed)
            ASSERT_EQ(read_key(u"Section" + number_text(change % 5), u"Key" + number_text(change)), number_text(change))
                << "key of change " << change << " lost";
        });
    RecordProperty("rounds", outcome.rounds);
    EXPECT_GE(outcome.rounds, 20) << "too few rounds in the time budget to mean anything";
  }
}

}  // namespace
}  // namespace vwin::profile::testing
