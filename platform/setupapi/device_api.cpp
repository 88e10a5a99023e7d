// The device information set: SetupDiGetClassDevsA takes a snapshot of the machine's present devices
// (all classes or one class, optionally one enumerator), which the other calls read by index.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/handles.h"
#include "base/wstr.h"
#include "errhandlingapi.h"
#include "setupapi.h"
#include "setupapi/devices.h"
#include "winreg.h"

namespace vwin::setupapi {
namespace {

// A snapshot owned by its handle; a device's index in devices is the DevInst that
// SetupDiEnumDeviceInfo hands out.
struct DeviceInfoSet : KernelObject {
  std::vector<Device> devices;
};

// Upper-cases each byte as unsigned char, so bytes above 127 do not reach toupper as negative
// values; "usb" matches "USB".
bool equal_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::shared_ptr<DeviceInfoSet> set_of(HDEVINFO handle) {
  // Null and INVALID_HANDLE_VALUE are refused before any lookup is made.
  if (handle == INVALID_HANDLE_VALUE || !handle) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return handles::get<DeviceInfoSet>(handle);
}

// The device an SP_DEVINFO_DATA names; nullptr with the last error set otherwise.
const Device* device_of(const DeviceInfoSet& set, const SP_DEVINFO_DATA* data) {
  if (!data || data->cbSize != sizeof(SP_DEVINFO_DATA)) {
    SetLastError(ERROR_INVALID_USER_BUFFER);
    return nullptr;
  }
  // DevInst is an index into this set only; an index outside the set is refused.
  if (data->DevInst >= set.devices.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return &set.devices[data->DevInst];
}

// {"A","B"} gives "A\0B\0\0", 5 bytes: each item is terminated, then an extra terminator closes
// the list.
std::string multi_string(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out.append(item).push_back('\0');
  out.push_back('\0');
  return out;
}

std::string guid_text(const GUID& g) {
  char text[39];
  // 38 characters plus the terminator fill the 39 bytes, and the hex digits are lower case.
  std::snprintf(text, sizeof text, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", static_cast<unsigned>(g.Data1),
                g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                g.Data4[7]);
  return text;
}

// A property's type and bytes; false (ERROR_INVALID_DATA set) for a property the device lacks.
bool property_of(const Device& device, DWORD property, DWORD& type, std::string& bytes) {
  auto text = [&](const std::string& value) {
    type = REG_SZ;
    // The size includes the terminator: "PCI bus" gives 8 bytes.
    bytes = value + '\0';
    return true;
  };
  switch (property) {
    case SPDRP_DEVICEDESC:
      return text(device.description);
    case SPDRP_MFG:
      return text(device.manufacturer);
    case SPDRP_CLASS:
      return text(device.class_name);
    case SPDRP_CLASSGUID:
      return text(guid_text(device.class_guid));
    case SPDRP_ENUMERATOR_NAME:
      return text(device.enumerator);
    case SPDRP_HARDWAREID:
    case SPDRP_COMPATIBLEIDS: {
      const auto& ids = property == SPDRP_HARDWAREID ? device.hardware_ids : device.compatible_ids;
      // An empty id list counts as a property the device lacks.
      if (ids.empty()) break;
      type = REG_MULTI_SZ;
      bytes = multi_string(ids);
      return true;
    }
    default:
      break;
  }
  SetLastError(ERROR_INVALID_DATA);
  return false;
}

}  // namespace
}  // namespace vwin::setupapi

using namespace vwin;
using namespace vwin::setupapi;

extern "C" HDEVINFO WINAPI SetupDiGetClassDevsA(const GUID* ClassGuid, PCSTR Enumerator, HWND, DWORD Flags) {
  if (Flags & DIGCF_DEVICEINTERFACE) {  // no device interfaces are registered on the machine
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // A class GUID is required unless DIGCF_ALLCLASSES is given; with that flag, ClassGuid is never
  // read.
  if (!ClassGuid && !(Flags & DIGCF_ALLCLASSES)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto set = std::make_shared<DeviceInfoSet>();
  // The temporary vector lives until the loop ends, so its devices can be moved into the set; the
  // set is never refreshed afterwards.
  for (auto& device : present_devices()) {
    if (!(Flags & DIGCF_ALLCLASSES) && !IsEqualGUID(device.class_guid, *ClassGuid)) continue;
    // A null or empty enumerator matches every device.
    if (Enumerator && *Enumerator && !equal_ascii(device.enumerator, Enumerator)) continue;
    set->devices.push_back(std::move(device));
  }
  SetLastError(NO_ERROR);
  return handles::insert(std::move(set));
}

extern "C" BOOL WINAPI SetupDiEnumDeviceInfo(HDEVINFO DeviceInfoSet, DWORD MemberIndex,
                                             PSP_DEVINFO_DATA DeviceInfoData) {
  auto set = set_of(DeviceInfoSet);
  if (!set) return FALSE;
  if (!DeviceInfoData || DeviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA)) {
    SetLastError(ERROR_INVALID_USER_BUFFER);
    return FALSE;
  }
  // Callers enumerate from 0 upward until this error ends the loop.
  if (MemberIndex >= set->devices.size()) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
  }
  DeviceInfoData->ClassGuid = set->devices[MemberIndex].class_guid;
  DeviceInfoData->DevInst = MemberIndex;
  DeviceInfoData->Reserved = 0;
  SetLastError(NO_ERROR);
  return TRUE;
}

extern "C" BOOL WINAPI SetupDiGetDeviceRegistryPropertyA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                                         DWORD Property, PDWORD PropertyRegDataType,
                                                         PBYTE PropertyBuffer, DWORD PropertyBufferSize,
                                                         PDWORD RequiredSize) {
  auto set = set_of(DeviceInfoSet);
  if (!set) return FALSE;
  const Device* device = device_of(*set, DeviceInfoData);
  if (!device) return FALSE;
  // The range is checked before existence: a property below the maximum that the device lacks
  // fails in property_of with ERROR_INVALID_DATA instead.
  if (Property >= SPDRP_MAXIMUM_PROPERTY) {
    SetLastError(static_cast<DWORD>(ERROR_INVALID_REG_PROPERTY));
    return FALSE;
  }
  // A null buffer is allowed only with size 0, as a query for the size.
  if (!PropertyBuffer && PropertyBufferSize != 0) {
    SetLastError(ERROR_INVALID_USER_BUFFER);
    return FALSE;
  }
  DWORD type = 0;
  std::string bytes;
  if (!property_of(*device, Property, type, bytes)) return FALSE;
  if (PropertyRegDataType) *PropertyRegDataType = type;
  // The type and the required size are written even when the buffer is too small, so a size query
  // with a 0-sized buffer learns both.
  if (RequiredSize) *RequiredSize = static_cast<DWORD>(bytes.size());
  if (bytes.size() > PropertyBufferSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // Reached only when the bytes fit. Every property has at least its terminator, so a null buffer
  // of size 0 never gets here.
  std::memcpy(PropertyBuffer, bytes.data(), bytes.size());
  SetLastError(NO_ERROR);
  return TRUE;
}

extern "C" BOOL WINAPI SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet) {
  // The handle is validated before it is closed, so a bad handle reports ERROR_INVALID_HANDLE.
  if (!set_of(DeviceInfoSet)) return FALSE;
  handles::close(DeviceInfoSet);
  SetLastError(NO_ERROR);
  return TRUE;
}
