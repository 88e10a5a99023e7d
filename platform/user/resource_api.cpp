// FindResource, LoadResource, LockResource, SizeofResource over the compiled resources of a module.
#include "user/resource_table.h"
#include "winuser.h"

using namespace vwin::user;

namespace {

HRSRC handle_of(const ResourceEntry* entry) {
  // HRSRC is the entry's own address, so a failed lookup (nullptr) gives a null HRSRC.
  return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
}
const ResourceEntry* entry_of(HRSRC handle) {
  return reinterpret_cast<const ResourceEntry*>(handle);
}

}  // namespace

extern "C" {

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  // FindResource passes name before type, but find_resource_entry takes the type first; with no
  // language, the first entry matching type and name is returned.
  return handle_of(find_resource_entry(hModule, resource_id_of(lpType), resource_id_of(lpName)));
}

HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  return handle_of(find_resource_entry(hModule, resource_id_of(lpType), resource_id_of(lpName)));
}

HRSRC WINAPI FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage) {
  // With a language, the entry of that language wins, else the first entry of that type and name.
  return handle_of(find_resource_entry(hModule, resource_id_of(lpType), resource_id_of(lpName), wLanguage));
}

HRSRC WINAPI FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage) {
  return handle_of(find_resource_entry(hModule, resource_id_of(lpType), resource_id_of(lpName), wLanguage));
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC hResInfo) {
  // The data pointer itself is the resource handle; the module argument is ignored, and
  // LockResource returns the same address unchanged.
  return hResInfo ? const_cast<BYTE*>(entry_of(hResInfo)->data) : nullptr;
}

LPVOID WINAPI LockResource(HGLOBAL hResData) {
  return hResData;
}

DWORD WINAPI SizeofResource(HMODULE, HRSRC hResInfo) {
  // Null gives 0.
  return hResInfo ? static_cast<DWORD>(entry_of(hResInfo)->size) : 0;
}

BOOL WINAPI FreeResource(HGLOBAL) {
  // Nothing is freed; it always returns FALSE.
  return FALSE;
}

}  // extern "C"
