/*
 * Sets up, and reads back, the state the plug-in's start-up works on. The constructor attaches
 * this process to the temporary machine as the host program and resets the plug-in's process-wide
 * state; the destructor detaches and resets it again, so each test begins and ends with fresh
 * state. The file helpers map Windows paths onto the machine's host folder and write or read INI
 * text as UTF-16LE with a byte-order mark. The registry helpers open the language key under
 * HKEY_CURRENT_USER on each call and close it before returning.
 */
#include "core/tests/startup_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "core/plugin_state.h"
#include "core/startup.h"
#include "libloaderapi.h"
#include "machine/machine.h"
#include "shlobj.h"
#include "winerror.h"
#include "winreg.h"

PluginMachineTest::PluginMachineTest(const vwin::testing::MachineSpec& spec) : MachineTest(spec) {
  vwin::ProcessOptions options;
  options.machine_root = machine_.root();
  options.bitness = spec.bitness;
  options.image_path = kHostProgram;
  std::string error;
  // A failed attach throws with the error text, which stops the test in its constructor before the
  // plug-in state is reset.
  if (!vwin::attach_process(options, error)) throw std::runtime_error(error);
  Plugin() = PluginState{};
}

PluginMachineTest::~PluginMachineTest() {
  // Undoes Start in reverse order, the process detach and then the shell folder functions, before
  // the state reset.
  ProcessDetach();
  UnloadShellFolderFunctions();
  Plugin() = PluginState{};
}

void PluginMachineTest::Start() {
  // The module handle is set before the attach, so the start-up finds its resources in the test
  // program's module.
  Plugin().moduleHandle = PluginResources();
  LoadShellFolderFunctions();
  ProcessAttach(PluginResources());
}

HMODULE PluginMachineTest::PluginResources() {
  return GetModuleHandleW(nullptr);
}

std::u16string PluginMachineTest::DriverFile(std::u16string_view name) {
  return u"C:\\Windows\\system32\\spool\\drivers\\x64\\3\\" + std::u16string(name);
}

std::u16string PluginMachineTest::UserFile(std::u16string_view name) {
  WCHAR appData[MAX_PATH] = {};
  // The application data folder comes from the machine's shell, so the path follows the attached
  // machine's user.
  SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, FALSE);
  return std::u16string(appData) + u"\\ORVA\\" + std::u16string(name);
}

void PluginMachineTest::WriteIni(std::u16string_view windowsPath, std::u16string_view text) {
  const std::filesystem::path file = machine_.host(windowsPath);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  // The bytes FF FE are the little-endian byte-order mark; each unit is then written low byte
  // first.
  out.put(static_cast<char>(0xFF)).put(static_cast<char>(0xFE));
  for (char16_t unit : text) out.put(static_cast<char>(unit & 0xFF)).put(static_cast<char>(unit >> 8));
}

std::optional<std::u16string> PluginMachineTest::ReadIni(std::u16string_view windowsPath) const {
  std::ifstream in(machine_.host(windowsPath), std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Reading starts at index 2 to skip the mark, and an odd trailing byte is dropped: a 7-byte file
  // gives two units, from bytes 2–3 and 4–5.
  std::u16string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text.push_back(
        static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  return text;
}

bool PluginMachineTest::Exists(std::u16string_view windowsPath) const {
  return std::filesystem::exists(machine_.host(windowsPath));
}

void PluginMachineTest::SetLanguageValue(const WCHAR* name, std::u16string_view text) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kLanguageKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The stored size counts the terminator, so "ENG" takes (3 + 1) * 2 = 8 bytes.
  const std::u16string data(text);
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                 static_cast<DWORD>((data.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(key);
}

std::optional<std::u16string> PluginMachineTest::LanguageValue(const WCHAR* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kLanguageKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  WCHAR data[512] = {};
  // One unit less than the buffer is offered, so a value that fills it still ends at the buffer's
  // last zero.
  DWORD size = sizeof(data) - sizeof(WCHAR);
  const LSTATUS status = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return std::u16string(data);
}

bool PluginMachineTest::LanguageKeyExists() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kLanguageKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

DWORD PluginMachineTest::LanguageValueBytes(const WCHAR* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kLanguageKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  DWORD size = 0;
  // Passing no buffer asks only for the size; a missing value, like a missing key, gives 0.
  if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) size = 0;
  RegCloseKey(key);
  return size;
}

void PluginMachineTest::DeleteLanguageKey() {
  // Neither result is checked, so calling this when the key is already gone does nothing harmful
  // to the test.
  RegDeleteTreeW(HKEY_CURRENT_USER, kLanguageKeyPath);
  RegDeleteKeyW(HKEY_CURRENT_USER, kLanguageKeyPath);
}
