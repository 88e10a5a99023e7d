// The UI plug-in as the host holds it: its library, loaded from the driver folder, and its IPrintOemUI
// object, made through DllGetClassObject with the plug-in class identifier. Letting go releases the
// object and unloads the library once DllCanUnloadNow allows it.
#pragma once

#include <optional>
#include <string>

#include "host/plugin/com_ptr.h"
#include "printoem.h"

namespace vwin::host {

// The class identifier under which the host asks a UI plug-in for its object.
DEFINE_GUID(CLSID_OEMUI_PLUGIN, 0xABCE80D7, 0x9F46, 0x11D1, 0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC);

struct PluginIdentity {
  DWORD signature = 0;  // OEMGI_GETSIGNATURE
  DWORD version = 0;    // OEMGI_GETVERSION
};

struct PluginLoadResult;

class PluginModule {
 public:
  // Loads the library at a Windows path, creates its object and asks for its signature and version.
  static PluginLoadResult load(const std::u16string& path);
  // An object that already lives in this process (there is no library to unload); adopts one reference.
  static PluginLoadResult adopt(IPrintOemUI* object);

  PluginModule(PluginModule&& other) noexcept;
  PluginModule& operator=(PluginModule&&) = delete;
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;
  ~PluginModule() { let_go(); }

  IPrintOemUI* ui() const { return object_.get(); }
  HMODULE module() const { return module_; }
  const PluginIdentity& identity() const { return identity_; }
  // Releases the object; then, for a library, asks DllCanUnloadNow and unloads it on S_OK. Returns what
  // DllCanUnloadNow answered (nullopt when there is no library or it was let go already).
  std::optional<HRESULT> let_go();

 private:
  PluginModule(HMODULE module, ComPtr<IPrintOemUI> object) : module_(module), object_(std::move(object)) {}
  static PluginLoadResult finish(PluginModule plugin);

  HMODULE module_ = nullptr;
  ComPtr<IPrintOemUI> object_;
  PluginIdentity identity_;
};

struct PluginLoadResult {
  std::optional<PluginModule> plugin;
  std::string error;
};

}  // namespace vwin::host
