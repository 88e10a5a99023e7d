// Text look-ups as the plug-in's pages make them: 10,000 GetPrivateProfileStringW calls per iteration
// in a language file of 300 keys in 15 sections (UTF-16LE with byte-order mark), and the same with
// GetPrivateProfileStringA in an ANSI file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/base.h"
#include "profileapi.h"
#include "temp_machine.h"

namespace {

// 15 sections of 20 keys give 300 entries; 10,000 look-ups go through them 33 times, plus the
// first 100 once more.
constexpr int kSections = 15;
constexpr int kKeysPerSection = 20;
constexpr int kLookups = 10'000;
constexpr char16_t kFile[] = u"C:\\Users\\Administrator\\AppData\\Roaming\\Veltran\\ENG_Wvx3364.res";

struct Lookup {
  std::u16string section;
  std::u16string key;
};

std::u16string number(int n) {
  return vwin::to_utf16(std::to_string(n));
}

// The file's text, and the section and key of every entry in it.
std::u16string language_file(std::vector<Lookup>& lookups) {
  // The leading comment and FILEVER section are in the file but not in lookups, so they are never
  // asked for.
  std::u16string text = u"; language file\r\n[FILEVER]\r\nINIVERSION=5\r\n";
  for (int s = 0; s < kSections; ++s) {
    const std::u16string section = u"SECTION_" + number(s);
    text += u"\r\n[" + section + u"]\r\n";
    for (int k = 0; k < kKeysPerSection; ++k) {
      // Odd k get the CTEXT_CONTROL_ prefix and even k RC_STATIC_LABEL_, so k = 3 gives
      // CTEXT_CONTROL_3 and k = 4 gives RC_STATIC_LABEL_4.
      const std::u16string key = (k % 2 ? u"CTEXT_CONTROL_" : u"RC_STATIC_LABEL_") + number(k);
      text += key + u" = \"Text of " + key + u" in " + section + u", as long as a tooltip can be\"\r\n";
      // Entries are recorded in file order, so a cyclic walk visits every section in turn.
      lookups.push_back({section, key});
    }
  }
  return text;
}

void write_file(const vwin::testing::TempMachine& machine, const std::string& bytes) {
  // The path is mapped to the machine's directory on the host; the parent folders are created
  // first, because ofstream does not create them.
  const std::filesystem::path host = machine.host(kFile);
  std::filesystem::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes the byte-order mark, then each 16-bit unit low byte first (little-endian); 'A' (0x0041)
// becomes 0x41 0x00.
std::string utf16_with_bom(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

void BM_WideLookupsInUtf16File(benchmark::State& state) {
  const vwin::testing::TempMachine machine;
  std::vector<Lookup> lookups;
  write_file(machine, utf16_with_bom(language_file(lookups)));
  WCHAR buffer[1024];
  for (auto _ : state) {
    for (int i = 0; i < kLookups; ++i) {
      // Walks the 300 entries cyclically, so every key is looked up about equally often and none
      // is missing.
      const Lookup& lookup = lookups[static_cast<std::size_t>(i) % lookups.size()];
      benchmark::DoNotOptimize(
          GetPrivateProfileStringW(lookup.section.c_str(), lookup.key.c_str(), u"default", buffer, 1024, kFile));
    }
  }
  // Counts single look-ups rather than iterations, so the rate reads as calls per second.
  state.SetItemsProcessed(state.iterations() * kLookups);
}

void BM_AnsiLookupsInAnsiFile(benchmark::State& state) {
  const vwin::testing::TempMachine machine;
  std::vector<Lookup> lookups;
  write_file(machine, vwin::wide_to_ansi(language_file(lookups)));
  std::vector<std::pair<std::string, std::string>> names;
  // Converted once, outside the timed loop; the names are plain ASCII, so UTF-8 gives the same
  // bytes the ANSI call expects.
  for (const Lookup& lookup : lookups) names.emplace_back(vwin::to_utf8(lookup.section), vwin::to_utf8(lookup.key));
  const std::string file = vwin::to_utf8(kFile);
  char buffer[1024];
  for (auto _ : state) {
    for (int i = 0; i < kLookups; ++i) {
      const auto& [section, key] = names[static_cast<std::size_t>(i) % names.size()];
      benchmark::DoNotOptimize(
          GetPrivateProfileStringA(section.c_str(), key.c_str(), "default", buffer, 1024, file.c_str()));
    }
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}

}  // namespace

BENCHMARK(BM_WideLookupsInUtf16File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnsiLookupsInAnsiFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
