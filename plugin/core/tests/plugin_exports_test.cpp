// The built plug-in file: its dynamic symbol table defines exactly the two entry points, and loaded from
// a driver folder as the host loads it, they hand out a working plug-in object.
#include <elf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/com_server.h"
#include "errhandlingapi.h"
#include "libloaderapi.h"
#include "machine/machine.h"
#include "printoem.h"
#include "temp_machine.h"

namespace {

template <typename T>
const T& At(const std::vector<char>& file, std::size_t offset) {
  // Bounds-checks the read against the loaded bytes, so a truncated file throws std::out_of_range
  // instead of reading past the vector.
  if (offset + sizeof(T) > file.size()) throw std::out_of_range("beyond the file");
  return *reinterpret_cast<const T*>(file.data() + offset);
}

// Names of the symbols the file's dynamic symbol table defines (global or weak, not undefined).
std::set<std::string> DefinedDynamicSymbols(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The returned references point into this vector, so it must stay alive while they are used.
  const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto& header = At<Elf64_Ehdr>(file, 0);
  EXPECT_EQ(header.e_ident[EI_CLASS], ELFCLASS64);
  std::set<std::string> names;
  // Walks every section header. For a dynamic symbol table, sh_link is the index of its string
  // table section, and each st_name is an offset into that table.
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const auto& section = At<Elf64_Shdr>(file, header.e_shoff + i * header.e_shentsize);
    if (section.sh_type != SHT_DYNSYM) continue;
    const auto& strings = At<Elf64_Shdr>(file, header.e_shoff + section.sh_link * header.e_shentsize);
    // Steps one Elf64_Sym at a time. Entry 0 is the null symbol, whose SHN_UNDEF index skips it.
    for (std::size_t offset = 0; offset < section.sh_size; offset += sizeof(Elf64_Sym)) {
      const auto& symbol = At<Elf64_Sym>(file, section.sh_offset + offset);
      const unsigned binding = ELF64_ST_BIND(symbol.st_info);
      if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
      names.insert(std::string(&At<char>(file, strings.sh_offset + symbol.st_name)));
    }
  }
  return names;
}

TEST(PluginExports, TheDynamicSymbolTableDefinesExactlyTheTwoEntryPoints) {
  // Any other defined global or weak symbol makes the sets differ.
  EXPECT_EQ(DefinedDynamicSymbols(WVX3364UI_DLL_PATH), (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject"}));
}

class PluginLoadTest : public vwin::testing::MachineTest {};

// Copies the built library into the spool driver folder of the test machine, loads it by its
// Windows path, and follows DllGetClassObject, then CreateInstance, then GetInfo.
TEST_F(PluginLoadTest, LoadedFromTheDriverFolderItServesThePluginObject) {
  const std::u16string path = vwin::machine().system_dir() + u"\\spool\\DRIVERS\\x64\\3\\Wvx3364UI.dll";
  const auto host = machine_.host(path);
  // The Windows path is turned by machine_.host into a host file system path, where the
  // directories and the copy are made.
  std::filesystem::create_directories(host.parent_path());
  std::filesystem::copy_file(WVX3364UI_DLL_PATH, host);

  const HMODULE module = LoadLibraryW(path.c_str());
  ASSERT_NE(module, nullptr) << GetLastError();
  // The procedure pointer is cast through void* to reach the typed function pointer.
  const auto getClassObject =
      reinterpret_cast<LPFNGETCLASSOBJECT>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
  const auto canUnloadNow =
      reinterpret_cast<LPFNCANUNLOADNOW>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
  ASSERT_NE(getClassObject, nullptr);
  ASSERT_NE(canUnloadNow, nullptr);

  void* object = nullptr;
  ASSERT_EQ(getClassObject(CLSID_Wvx3364UI, IID_IClassFactory, &object), S_OK);
  auto* factory = static_cast<IClassFactory*>(object);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemUI, &object), S_OK);
  // Once the plugin exists the factory is released, so only the plugin's reference keeps the
  // module in use.
  factory->Release();
  auto* plugin = static_cast<IPrintOemUI*>(object);
  DWORD signature = 0, needed = 0;
  EXPECT_EQ(plugin->GetInfo(OEMGI_GETSIGNATURE, &signature, sizeof signature, &needed), S_OK);
  EXPECT_EQ(signature, 0x4F525641u);
  // While the plugin is alive DllCanUnloadNow answers S_FALSE. After its last Release returns 0 it
  // answers S_OK, and only then is the library freed.
  EXPECT_EQ(canUnloadNow(), S_FALSE);
  EXPECT_EQ(plugin->Release(), 0u);
  EXPECT_EQ(canUnloadNow(), S_OK);
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
