/*
 * Routes the plug-in's calls to the sheet that owns the named OEMUIOBJ, found by its address in a
 * process-wide list of registered objects. Calls arrive either through the OEMUIPROCS table every
 * registered object points to, which answers BOOL, or through the IPrintOemDriverUI methods, which
 * answer HRESULT. A sheet must register its object before handing it out and unregister it before
 * the HostUiObject goes, or a lookup would read a freed object.
 */
#include "host/plugin/driver_ui.h"

#include <algorithm>
#include <vector>

namespace vwin::host {
namespace {

// The sheets' objects that are alive (every sheet runs on the interface thread).
std::vector<HostUiObject*>& live_objects() {
  static std::vector<HostUiObject*> objects;
  return objects;
}

// A linear search compares the pointer with the address of each registered object's OEMUIOBJ
// member; null for an unregistered or foreign pointer.
DriverUiServices* services_of(PVOID pci) {
  for (HostUiObject* object : live_objects())
    if (pci == &object->object) return object->services;
  return nullptr;
}

BOOL APIENTRY get_driver_setting_proc(PVOID pdriverobj, PCSTR feature, PVOID output, DWORD size, PDWORD needed,
                                      PDWORD returned) {
  DriverUiServices* services = services_of(pdriverobj);
  // FALSE both when the object is unknown and when the sheet's call fails.
  return services && SUCCEEDED(services->get_driver_setting(feature, output, size, needed, returned));
}

BOOL APIENTRY update_ui_setting_proc(PVOID pdriverobj, PVOID item, DWORD previous, DWORD mode) {
  DriverUiServices* services = services_of(pdriverobj);
  return services && SUCCEEDED(services->update_ui_setting(static_cast<POPTITEM>(item), previous, mode));
}

// A single table shared by every object; its order must match the OEMUIPROCS fields.
OEMUIPROCS g_procs{get_driver_setting_proc, update_ui_setting_proc};

}  // namespace

void register_ui_object(HostUiObject& ui_object, DriverUiServices& services) {
  ui_object.object.cbSize = sizeof(OEMUIOBJ);
  ui_object.object.pOemUIProcs = &g_procs;
  ui_object.services = &services;
  live_objects().push_back(&ui_object);
}

void unregister_ui_object(HostUiObject& ui_object) {
  auto& objects = live_objects();
  // The erase-remove drops every entry for this object, so a repeated registration is removed too.
  objects.erase(std::remove(objects.begin(), objects.end(), &ui_object), objects.end());
  ui_object.services = nullptr;
}

HRESULT HostDriverUi::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintOemDriverUI)) {
    *ppv = static_cast<IPrintOemDriverUI*>(this);
    // The reference handed out through ppv is the caller's to release.
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG HostDriverUi::AddRef() {
  return ++references_;
}

ULONG HostDriverUi::Release() {
  const ULONG left = --references_;
  // The count is atomic, so only the call that takes it to zero deletes.
  if (left == 0) delete this;
  return left;
}

HRESULT HostDriverUi::DrvGetDriverSetting(PVOID pci, PCSTR Feature, PVOID pOutput, DWORD cbSize, PDWORD pcbNeeded,
                                          PDWORD pdwOptionsReturned) {
  DriverUiServices* services = services_of(pci);
  // An unknown pci gives E_INVALIDARG rather than FALSE.
  if (!services) return E_INVALIDARG;
  return services->get_driver_setting(Feature, pOutput, cbSize, pcbNeeded, pdwOptionsReturned);
}

HRESULT HostDriverUi::DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) {
  return E_NOTIMPL;
}

HRESULT HostDriverUi::DrvUpdateUISetting(PVOID pci, PVOID pOptItem, DWORD dwPreviousSelection, DWORD dwMode) {
  DriverUiServices* services = services_of(pci);
  if (!services) return E_INVALIDARG;
  return services->update_ui_setting(static_cast<POPTITEM>(pOptItem), dwPreviousSelection, dwMode);
}

}  // namespace vwin::host
