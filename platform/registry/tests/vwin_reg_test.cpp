// `vwin reg`: reg.exe's arguments, output and exit codes, run as a program of the build on the test's machine.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "registry/registry.h"
#include "registry_fixture.h"

namespace vwin::testing {
namespace {

// Wraps arg in single quotes for the shell and closes the quote around each embedded apostrophe,
// so it's becomes 'it'\''s'.
std::string quote(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// exit_code stays -1 when the pipe can't be opened or the program didn't exit normally.
struct ProgramRun {
  int exit_code = -1;
  std::string output;  // standard output
  std::string errors;  // error stream
};

class VwinRegTest : public RegistryTest {
 protected:
  void SetUp() override {
    // Checks that the vwin program runs at all, so a missing build fails here once instead of in
    // every case.
    ASSERT_EQ(run_program("vwin", {"help"}), 0) << "build the vwin-cli target before these tests";
  }
  // Runs `vwin --machine <this machine> reg ARGS` with nothing on its input (a question reads "no").
  ProgramRun reg(const std::vector<std::string>& args) const {
    // Without VWIN_BIN_DIR, the program is looked up in the current directory.
    const char* bin = std::getenv("VWIN_BIN_DIR");
    // Kept beside the machine's root rather than inside it. Each run's 2> redirection truncates
    // the file, so it holds only the latest run's errors.
    const std::filesystem::path errors = machine_.root().parent_path() / "reg-errors.txt";
    std::string command =
        quote(std::string(bin ? bin : ".") + "/vwin") + " --machine " + quote(machine_.root().string());
    command += " reg";
    for (const auto& arg : args) command += " " + quote(arg);
    // Standard input from /dev/null makes any question see end of input, which the tool takes as
    // "no".
    command += " </dev/null 2>" + quote(errors.string());
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> chunk{};
    // Reads standard output in 4096-byte chunks until fread returns 0 at the end of the stream.
    for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) run.output.append(chunk.data(), n);
    // pclose waits for the program to finish, so the errors file is complete before it is read
    // below.
    const int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errors);
    std::ostringstream text;
    text << in.rdbuf();
    run.errors = text.str();
    return run;
  }
};

constexpr const char* kDone = "The operation completed successfully.\n";
constexpr const char* kKey = "HKCU\\Software\\Veltran";

TEST_F(VwinRegTest, AddQueryDeleteAsRegExe) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string output;
  };
  // Cases run in order against one machine, and each sees what the earlier ones left: the add
  // cases build the key that the first query lists, and the deletes near the end empty it. The
  // expected text follows reg.exe: "10" as REG_DWORD shows as 0xa, the type name is matched
  // case-insensitively, a key's subkeys are listed after its values, and binary data prints in
  // upper-case hex.
  const Case cases[] = {
      {{"add", kKey, "/v", "Name", "/d", "ENG_Wvx3364.res", "/f"}, 0, kDone},
      {{"add", kKey, "/v", "Count", "/t", "REG_DWORD", "/d", "10", "/f"}, 0, kDone},
      {{"add", kKey, "/v", "List", "/t", "REG_MULTI_SZ", "/d", "a\\0b", "/f"}, 0, kDone},
      {{"add", kKey, "/v", "Bin", "/t", "REG_BINARY", "/d", "0102ff", "/f"}, 0, kDone},
      {{"add", kKey, "/v", "Path", "/t", "reg_expand_sz", "/d", "%SystemRoot%\\inf", "/f"}, 0, kDone},
      {{"add", kKey, "/ve", "/d", "def", "/f"}, 0, kDone},
      {{"add", "HKEY_CURRENT_USER\\Software\\Veltran\\Sub", "/f"}, 0, kDone},
      {{"query", kKey},
       0,
       "\nHKEY_CURRENT_USER\\Software\\Veltran\n"
       "    Name    REG_SZ    ENG_Wvx3364.res\n"
       "    Count    REG_DWORD    0xa\n"
       "    List    REG_MULTI_SZ    a\\0b\n"
       "    Bin    REG_BINARY    0102FF\n"
       "    Path    REG_EXPAND_SZ    %SystemRoot%\\inf\n"
       "    (Default)    REG_SZ    def\n"
       "\n"
       "HKEY_CURRENT_USER\\Software\\Veltran\\Sub\n"},
      {{"query", "hkcu\\software\\veltran", "/v", "Count"},
       0,
       "\nHKEY_CURRENT_USER\\software\\veltran\n    Count    REG_DWORD    0xa\n\n"},
      {{"query", kKey, "/ve"}, 0, "\nHKEY_CURRENT_USER\\Software\\Veltran\n    (Default)    REG_SZ    def\n\n"},
      {{"query", "HKCU\\Software\\Veltran\\Sub", "/ve"},
       0,
       "\nHKEY_CURRENT_USER\\Software\\Veltran\\Sub\n    (Default)    REG_SZ    (value not set)\n\n"},
      {{"add", "HKCU\\Software\\Veltran\\Sub", "/v", "Count", "/t", "REG_DWORD", "/d", "0x20", "/f"}, 0, kDone},
      {{"query", kKey, "/v", "Count", "/s"},
       0,
       "\nHKEY_CURRENT_USER\\Software\\Veltran\n    Count    REG_DWORD    0xa\n\n"
       "HKEY_CURRENT_USER\\Software\\Veltran\\Sub\n    Count    REG_DWORD    0x20\n\n"
       "End of search: 2 match(es) found.\n"},
      {{"query", "HKCU\\Software\\Veltran\\Sub", "/s"},
       0,
       "\nHKEY_CURRENT_USER\\Software\\Veltran\\Sub\n    Count    REG_DWORD    0x20\n\n"},
      {{"query", "HKCU\\Software\\Nothing"}, 1, ""},
      {{"query", kKey, "/v", "Nothing"}, 1, ""},
      {{"delete", kKey, "/v", "Count", "/f"}, 0, kDone},
      {{"query", kKey, "/v", "Count"}, 1, ""},
      {{"delete", kKey, "/v", "Count", "/f"}, 1, ""},
      {{"delete", kKey, "/f"}, 0, kDone},
      {{"query", kKey}, 1, ""},
      {{"query", "HKXX\\Software"}, 1, ""},
      {{"add", kKey, "/v", "Bad", "/t", "REG_DWORD", "/d", "ten", "/f"}, 1, ""},
      {{"add", kKey, "/v", "Bad", "/t", "REG_NOTHING", "/f"}, 1, ""},
      {{"frobnicate", kKey}, 1, ""},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& arg : c.args) shown += " " + arg;
    // Names the command in any failure message, so the failing case in the list can be found.
    SCOPED_TRACE("vwin reg" + shown);
    const ProgramRun run = reg(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.output, c.output);
    // Success and an empty error stream must go together, so every failing case has to write
    // something to the errors file.
    EXPECT_EQ(run.errors.empty(), c.exit_code == 0) << run.errors;
  }
}

TEST_F(VwinRegTest, ErrorsGoToTheErrorStream) {
  // The wording matches reg.exe's messages, and syntax errors add a usage hint naming the
  // subcommand.
  EXPECT_EQ(reg({"query", "HKCU\\Software\\Nothing"}).errors,
            "ERROR: The system was unable to find the specified registry key or value.\n");
  EXPECT_EQ(reg({"query", "HKXX\\Software"}).errors, "ERROR: Invalid key name.\nType \"REG QUERY /?\" for usage.\n");
  EXPECT_EQ(reg({"add", kKey, "/v", "Bad", "/t", "REG_DWORD", "/d", "ten", "/f"}).errors,
            "ERROR: Invalid syntax.\nType \"REG ADD /?\" for usage.\n");
}

TEST_F(VwinRegTest, WithoutForceAnExistingValueIsKeptUnlessConfirmed) {
  // Seeds the value directly through the registry library, without going through the program.
  registry::write_string(HKEY_CURRENT_USER, u"Software\\Veltran", u"Name", u"old");
  // Without /f the program asks before overwriting. The empty input answers no, so the exit code
  // is still 0 and the value keeps "old".
  const ProgramRun run = reg({"add", kKey, "/v", "Name", "/d", "new"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, "Value Name exists, overwrite(Yes/No)? ");
  EXPECT_EQ(registry::read_string(HKEY_CURRENT_USER, u"Software\\Veltran", u"Name"), u"old");
}

TEST_F(VwinRegTest, TheViewSwitchSelectsWow6432Node) {
  // /reg:32 writes through the 32-bit view into Wow6432Node, and /reg:64 writes to the native key.
  // Reading each path directly shows the two values stayed apart, and the /reg:32 query still
  // prints the key's unredirected name.
  EXPECT_EQ(reg({"add", "HKLM\\SOFTWARE\\VELTRAN", "/v", "Where", "/d", "32", "/reg:32", "/f"}).exit_code, 0);
  EXPECT_EQ(reg({"add", "HKLM\\SOFTWARE\\VELTRAN", "/v", "Where", "/d", "64", "/reg:64", "/f"}).exit_code, 0);
  EXPECT_EQ(registry::read_string(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Wow6432Node\\VELTRAN", u"Where"), u"32");
  EXPECT_EQ(registry::read_string(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN", u"Where"), u"64");
  EXPECT_EQ(reg({"query", "HKLM\\SOFTWARE\\VELTRAN", "/v", "Where", "/reg:32"}).output,
            "\nHKEY_LOCAL_MACHINE\\SOFTWARE\\VELTRAN\n    Where    REG_SZ    32\n\n");
}

TEST_F(VwinRegTest, ExportAndImportRoundTrip) {
  registry::write_string(HKEY_CURRENT_USER, u"Software\\Veltran\\Language", u"LANGUAGE_ThermalWvx3364",
                         u"CHN_Wvx3364.res");
  registry::write_dword(HKEY_CURRENT_USER, u"Software\\Veltran", u"Version", 3);
  // The file lives outside the machine root, so deleting the key below cannot touch it.
  const std::string file = (machine_.root().parent_path() / "veltran.reg").string();
  // /y allows an existing file to be overwritten without a question.
  EXPECT_EQ(reg({"export", kKey, file, "/y"}).exit_code, 0);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // The export lists the key's own values before its subkey, puts a blank line after each key, and
  // writes a DWORD as eight hex digits.
  EXPECT_EQ(text.str(),
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software\\Veltran]\n\"Version\"=dword:00000003\n\n"
            "[HKEY_CURRENT_USER\\Software\\Veltran\\Language]\n\"LANGUAGE_ThermalWvx3364\"=\"CHN_Wvx3364.res\"\n\n");
  EXPECT_EQ(reg({"delete", kKey, "/f"}).exit_code, 0);
  EXPECT_FALSE(registry::key_exists(HKEY_CURRENT_USER, u"Software\\Veltran"));
  // The import runs after the key is gone, so the values read afterwards can only come from the
  // file.
  const ProgramRun run = reg({"import", file});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, kDone);
  EXPECT_EQ(registry::read_dword(HKEY_CURRENT_USER, u"Software\\Veltran", u"Version"), 3u);
  EXPECT_EQ(registry::read_string(HKEY_CURRENT_USER, u"Software\\Veltran\\Language", u"LANGUAGE_ThermalWvx3364"),
            u"CHN_Wvx3364.res");
}

TEST_F(VwinRegTest, ADamagedFileOrHiveIsNamedWithItsLine) {
  const std::filesystem::path file = machine_.root().parent_path() / "bad.reg";
  std::ofstream(file) << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\X]\n\"a\"=dword:zz\n";
  EXPECT_EQ(reg({"import", file.string()}).errors, "ERROR: " + file.string() + ":4: a dword needs 1 to 8 hex digits\n");
  // A failed import leaves no key behind, not even the one named on the line before the bad value.
  EXPECT_FALSE(registry::key_exists(HKEY_CURRENT_USER, u"Software\\X"));

  const std::filesystem::path hive = machine_.root() / "user.reg";
  // Appends a line that fits neither form to user.reg in the machine root, so the HKCU query that
  // follows fails.
  std::ofstream(hive, std::ios::app) << "garbage\n";
  const ProgramRun run = reg({"query", "HKCU\\Software"});
  EXPECT_EQ(run.exit_code, 1);
  const std::string& errors = run.errors;
  // rfind at position 0 checks that the message starts with the hive path. The line number after
  // it is not fixed by this test.
  EXPECT_EQ(errors.rfind("ERROR: " + hive.string() + ":", 0), 0u) << errors;
  EXPECT_NE(errors.find(": expected a [key] or a \"name\"=value line"), std::string::npos) << errors;
}

}  // namespace
}  // namespace vwin::testing
