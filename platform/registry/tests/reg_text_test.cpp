// The text export format of hives and .reg files.
#include <gtest/gtest.h>

#include "registry/internal.h"
#include "registry_fixture.h"

namespace vwin::testing {
namespace {

using registry::Key;

// Builds a tree that goes through each way of writing data: the default value as @, escaped quotes
// and backslashes, dword, plain hex, hex(2), hex(7), a newline in both name and data, a dword of
// the wrong size, a qword, and an empty subkey.
Key sample_tree() {
  Key root;
  Key& key = registry::make_key(root, {u"Software", u"Veltran"});
  key.set_value(u"", REG_SZ, wide_bytes(u"def"));
  key.set_value(u"Name", REG_SZ, wide_bytes(u"a \"quoted\" C:\\path"));
  key.set_value(u"Count", REG_DWORD, dword_bytes(10));
  key.set_value(u"Bin", REG_BINARY, {0x01, 0x02, 0xff});
  // "%" becomes 25,00 plus the two-byte terminator from wide_bytes: 25,00,00,00.
  key.set_value(u"Path", REG_EXPAND_SZ, wide_bytes(u"%"));
  // The two characters "a" and NUL plus the terminator from wide_bytes make six bytes:
  // 61,00,00,00,00,00.
  key.set_value(u"List", REG_MULTI_SZ, wide_bytes(std::u16string(u"a\0", 2)));
  // The newline in the name is escaped as \n, but data holding a newline is written as hex(1)
  // rather than as a quoted string.
  key.set_value(u"Two\nLines", REG_SZ, wide_bytes(u"x\ny"));
  // Two bytes cannot be written as dword:, so this REG_DWORD falls back to hex(4).
  key.set_value(u"Short", REG_DWORD, {1, 2});
  key.set_value(u"Q", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0});
  registry::make_key(root, {u"Software", u"Veltran", u"Empty"});
  return root;
}

// The parent key Software gets its own section, and each section ends with a blank line, including
// the empty subkey at the end.
const char kSampleText[] =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software]\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Veltran]\n"
    "@=\"def\"\n"
    "\"Name\"=\"a \\\"quoted\\\" C:\\\\path\"\n"
    "\"Count\"=dword:0000000a\n"
    "\"Bin\"=hex:01,02,ff\n"
    "\"Path\"=hex(2):25,00,00,00\n"
    "\"List\"=hex(7):61,00,00,00,00,00\n"
    "\"Two\\nLines\"=hex(1):78,00,0a,00,79,00,00,00\n"
    "\"Short\"=hex(4):01,02\n"
    "\"Q\"=hex(b):01,00,00,00,00,00,00,00\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Veltran\\Empty]\n"
    "\n";

// Parse errors fail the calling test with their message and give back an empty tree.
Key parse_tree(std::string_view text) {
  std::string error;
  auto entries = registry::parse_reg_file(text, "test.reg", error);
  EXPECT_TRUE(entries) << error;
  Key root;
  if (entries)
    for (const auto& entry : *entries) registry::apply_reg_key(root, entry.path, entry);
  return root;
}

TEST(RegTextTest, HiveIsWrittenAsTheEditorExportsIt) {
  EXPECT_EQ(registry::format_hive(sample_tree(), u"HKEY_CURRENT_USER"), kSampleText);
}

TEST(RegTextTest, WhatIsWrittenReadsBackTheSame) {
  const Key tree = parse_tree(kSampleText);
  EXPECT_EQ(registry::format_hive(tree, u"HKEY_CURRENT_USER"), kSampleText);
  // The path is spelled in another case than it was written, so this lookup also shows that
  // find_key ignores case.
  const registry::Value* name = registry::find_key(tree, {u"software", u"VELTRAN"})->value(u"Two\nLines");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->data, wide_bytes(u"x\ny"));
}

TEST(RegTextTest, LongDataWrapsAndReadsBack) {
  Key root;
  // 100 bytes cannot fit on one line, so the writer has to wrap.
  registry::make_key(root, {u"Software"}).set_value(u"Logo", REG_BINARY, std::vector<BYTE>(100, 0xAB));
  const std::string text = registry::format_hive(root, u"HKEY_CURRENT_USER");
  std::size_t longest = 0, start = 0;
  // Measures each line without its newline.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    longest = std::max(longest, end - start);
  EXPECT_LE(longest, 80u);
  // A wrapped line ends with a comma and a backslash, and the next line starts with two spaces.
  EXPECT_NE(text.find(",\\\n  ab,"), std::string::npos);
  EXPECT_EQ(registry::format_hive(parse_tree(text), u"HKEY_CURRENT_USER"), text);
}

// Names in bytes that UTF-8 forbids (lead bytes F5-F7 among them, found by fuzzing the reader) are read
// as U+FFFD, which the next save and reload keep exactly.
TEST(RegTextTest, NamesInForbiddenUtf8SurviveASaveAndReload) {
  // The header is followed directly by the key section, with no blank line.
  const std::string header = std::string(registry::kRegFileHeader) + "\n";
  const std::string names[] = {"\xF5\x80\x80\x80", "\xF7\xBF\xBF\xBF", "\xF4\x90\x80\x80",
                               "\xC0\xAF",         "\xED\xA0\x80",     "k\xE4\xB8"};
  for (const auto& name : names) {
    SCOPED_TRACE(::testing::PrintToString(name));
    // The same bytes serve as key name, value name and data. The check is that the first save is a
    // fixed point of reload and save.
    const std::string saved = registry::format_hive(
        parse_tree(header + "[HKEY_CURRENT_USER\\" + name + "]\n\"" + name + "\"=\"" + name + "\"\n"),
        u"HKEY_CURRENT_USER");
    EXPECT_EQ(registry::format_hive(parse_tree(saved), u"HKEY_CURRENT_USER"), saved);
    // Looking up by to_utf16 of the raw bytes finds the key, so that conversion and the reader
    // agree on the replaced name.
    EXPECT_NE(registry::find_key(parse_tree(saved), {to_utf16(name)}), nullptr);
  }
}

TEST(RegTextTest, ReadsWhatOtherToolsWrite) {
  struct Case {
    const char* name;
    std::string text;
  };
  // Every variant below must come out as this one text: header, blank line, one section, blank
  // line.
  const std::string expected_text =
      std::string(registry::kRegFileHeader) + "\n\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"1\"\n\n";
  const Case cases[] = {
      {"CRLF line ends", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"1\"\r\n"},
      {"UTF-8 byte order mark",
       "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"1\"\n"},
      {"comments and blanks",
       "Windows Registry Editor Version 5.00\n; note\n\n[HKEY_CURRENT_USER\\A]\n  \"x\" = \"1\"\n"},
      {"continued hex",
       "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex(1):31,\\\n  00,\\\n 00,00\n"},
      {"deletions",
       "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A\\B]\n[HKEY_CURRENT_USER\\A]\n\"y\"=\"2\"\n"
       "\"x\"=\"1\"\n[-HKEY_CURRENT_USER\\A\\B]\n[HKEY_CURRENT_USER\\A]\n\"y\"=-\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(registry::format_hive(parse_tree(c.text), u"HKEY_CURRENT_USER"), expected_text);
  }
  // FF FE is the UTF-16 little-endian byte order mark. A zero byte after each ASCII byte makes the
  // rest UTF-16LE.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"1\"\r\n")) {
    utf16 += c;
    utf16 += '\0';
  }
  EXPECT_EQ(registry::format_hive(parse_tree(utf16), u"HKEY_CURRENT_USER"), expected_text) << "UTF-16 file";
}

// "\\k\\k..." with `levels` names.
std::string deep_path(std::size_t levels) {
  std::string path;
  // For example, 3 levels give "\k\k\k".
  for (std::size_t i = 0; i < levels; ++i) path += "\\k";
  return path;
}

TEST(RegTextTest, ErrorsNameTheLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  const std::string header = "Windows Registry Editor Version 5.00\n";
  // Each error is reported as file:line: message, where the line is the one holding the fault. The
  // limits accept 255-character key names, 512 levels, 16383-character value names and 1048576
  // bytes of data. The 512*1024-character string is 1048576 bytes in UTF-16, plus a 2-byte
  // terminator, so 1048578 bytes is over the limit.
  const Case cases[] = {
      {"no header", "[HKEY_CURRENT_USER\\A]\n",
       "f.reg:1: not a registry file (expected \"Windows Registry Editor Version 5.00\")"},
      {"empty file", "", "f.reg:1: empty file (expected \"Windows Registry Editor Version 5.00\")"},
      {"value before any key", header + "\n\"x\"=\"1\"\n", "f.reg:3: value outside of a key"},
      {"unclosed key", header + "[HKEY_CURRENT_USER\\A\n", "f.reg:2: missing ] after the key name"},
      {"empty key name", header + "[HKEY_CURRENT_USER\\\\A]\n", "f.reg:2: empty key name in [HKEY_CURRENT_USER\\\\A]"},
      {"unclosed string", header + "[HKEY_CURRENT_USER\\A]\n\"x\"=\"1\n", "f.reg:3: missing closing quote"},
      {"unknown escape", header + "[HKEY_CURRENT_USER\\A]\n\"x\"=\"\\q\"\n", "f.reg:3: unknown escape \\q"},
      {"text after the string", header + "[HKEY_CURRENT_USER\\A]\n\"x\"=\"1\"2\n",
       "f.reg:3: unexpected text after the string"},
      {"bad dword", header + "[HKEY_CURRENT_USER\\A]\n\"x\"=dword:1234567890\n",
       "f.reg:3: a dword needs 1 to 8 hex digits"},
      {"bad hex byte", header + "[HKEY_CURRENT_USER\\A]\n\"x\"=hex:01,0g\n",
       "f.reg:3: bad hex byte list (two hex digits per byte)"},
      {"hex cut at the end", header + "[HKEY_CURRENT_USER\\A]\n\"x\"=hex:01,\\\n",
       "f.reg:3: the hex data continues past the end of the file"},
      {"truncated line", header + "[HKEY_CURRENT_USER\\A]\n\"x\"=hex:01,\n",
       "f.reg:3: bad hex byte list (two hex digits per byte)"},
      {"hex cut inside a byte", header + "[HKEY_CURRENT_USER\\A]\n\"x\"=hex:01,33,0\n",
       "f.reg:3: bad hex byte list (two hex digits per byte)"},
      {"single-digit byte", header + "[HKEY_CURRENT_USER\\A]\n\"x\"=hex(7):1,00\n",
       "f.reg:3: bad hex byte list (two hex digits per byte)"},
      {"three-digit byte", header + "[HKEY_CURRENT_USER\\A]\n\"x\"=hex:001\n",
       "f.reg:3: bad hex byte list (two hex digits per byte)"},
      {"key name of 256 characters", header + "[HKEY_CURRENT_USER\\" + std::string(256, 'k') + "]\n",
       "f.reg:2: a key name is longer than 255 characters"},
      {"key 513 levels deep", header + "[HKEY_CURRENT_USER" + deep_path(513) + "]\n",
       "f.reg:2: the key is more than 512 levels deep"},
      {"value name of 16384 characters", header + "[HKEY_CURRENT_USER\\A]\n\"" + std::string(16384, 'v') + "\"=\"1\"\n",
       "f.reg:3: a value name is longer than 16383 characters"},
      {"value data over 1 MB", header + "[HKEY_CURRENT_USER\\A]\n\"x\"=\"" + std::string(512 * 1024, 'd') + "\"\n",
       "f.reg:3: the value's data is larger than 1048576 bytes"},
      {"no equals sign", header + "[HKEY_CURRENT_USER\\A]\n\"x\"\n", "f.reg:3: expected = after the value name"},
      {"stray text", header + "[HKEY_CURRENT_USER\\A]\nx=1\n", "f.reg:3: expected a [key] or a \"name\"=value line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // A failed parse gives a result that tests false and leaves the message in error.
    EXPECT_FALSE(registry::parse_reg_file(c.text, "f.reg", error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace vwin::testing
