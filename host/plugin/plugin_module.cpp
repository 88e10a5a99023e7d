/*
 * Holds a UI plug-in: load opens the library with LoadLibraryW, asks its DllGetClassObject for a
 * class factory, creates the IPrintOemUI object, and finish then asks for its signature and
 * version. Each outcome is a PluginLoadResult carrying either the module or an error text. let_go
 * releases the object before asking DllCanUnloadNow, and the destructor calls let_go, so any
 * PluginModule that is dropped releases what it holds.
 */
#include "host/plugin/plugin_module.h"

#include <cstdio>

#include "base/base.h"
#include "errhandlingapi.h"
#include "libloaderapi.h"

namespace vwin::host {
namespace {

// An export of the module as the function type it has.
template <typename Function>
Function export_of(HMODULE module, const char* name) {
  // The cast goes through void* to turn GetProcAddress's FARPROC into the export's own type; a
  // missing export gives null.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

std::string hex(HRESULT value) {
  char text[16];
  // The cast to unsigned prints a failing HRESULT as eight hex digits instead of a negative
  // number.
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

// The class factory's object for IPrintOemUI; an error text when a step fails.
std::string create_object(HMODULE module, ComPtr<IPrintOemUI>& object) {
  const auto get_class_object = export_of<LPFNGETCLASSOBJECT>(module, "DllGetClassObject");
  if (!get_class_object) return "it does not export DllGetClassObject";
  ComPtr<IClassFactory> factory;
  // put_void releases whatever the holder had and hands out its slot for the new reference.
  HRESULT result = get_class_object(CLSID_OEMUI_PLUGIN, IID_IClassFactory, factory.put_void());
  if (FAILED(result) || !factory) return "DllGetClassObject failed (" + hex(result) + ")";
  result = factory->CreateInstance(nullptr, IID_IPrintOemUI, object.put_void());
  if (FAILED(result) || !object) return "CreateInstance of IPrintOemUI failed (" + hex(result) + ")";
  return {};
}

bool get_info(IPrintOemUI* object, DWORD mode, DWORD& value) {
  DWORD needed = 0;
  // A plug-in that reports any size other than a DWORD counts as failing.
  return SUCCEEDED(object->GetInfo(mode, &value, sizeof value, &needed)) && needed == sizeof value;
}

}  // namespace

PluginModule::PluginModule(PluginModule&& other) noexcept
    : module_(std::exchange(other.module_, nullptr)), object_(std::move(other.object_)), identity_(other.identity_) {}

PluginLoadResult PluginModule::load(const std::u16string& path) {
  HMODULE module = LoadLibraryW(path.c_str());
  if (!module)
    return PluginLoadResult{std::nullopt,
                            "cannot load " + to_utf8(path) + " (error " + std::to_string(GetLastError()) + ")"};
  ComPtr<IPrintOemUI> object;
  const std::string error = create_object(module, object);
  // The module is built before the error check, so on failure its destructor releases the object
  // and offers the library for unloading.
  PluginModule plugin(module, std::move(object));
  if (!error.empty()) return PluginLoadResult{std::nullopt, to_utf8(path) + ": " + error};
  return finish(std::move(plugin));
}

PluginLoadResult PluginModule::adopt(IPrintOemUI* object) {
  if (!object) return PluginLoadResult{std::nullopt, "no plug-in object"};
  // A null module means let_go only releases the object.
  return finish(PluginModule(nullptr, ComPtr<IPrintOemUI>(object)));
}

PluginLoadResult PluginModule::finish(PluginModule plugin) {
  if (!get_info(plugin.ui(), OEMGI_GETSIGNATURE, plugin.identity_.signature) ||
      !get_info(plugin.ui(), OEMGI_GETVERSION, plugin.identity_.version))
    return PluginLoadResult{std::nullopt, "the plug-in does not give its signature and version"};
  return PluginLoadResult{std::move(plugin), {}};
}

std::optional<HRESULT> PluginModule::let_go() {
  // The object is released first; COM's DllCanUnloadNow answers S_FALSE while objects are alive.
  object_.reset();
  if (!module_) return std::nullopt;
  const auto can_unload = export_of<LPFNCANUNLOADNOW>(module_, "DllCanUnloadNow");
  // A library without DllCanUnloadNow counts as S_FALSE and is never freed.
  const HRESULT answer = can_unload ? can_unload() : S_FALSE;
  if (answer == S_OK) FreeLibrary(module_);
  // Cleared even when not freed, so a second call returns nullopt and this holder never frees the
  // library.
  module_ = nullptr;
  return answer;
}

}  // namespace vwin::host
