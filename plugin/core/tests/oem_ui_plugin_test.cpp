// OemUiPlugin's IPrintOemUI operations other than the sheets: the slot order of the interfaces, GetInfo,
// QueryColorProfile, PublishDriverInterface, CommonUIProp and the operations left to the host.
#include "core/oem_ui_plugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "errhandlingapi.h"
#include "fake_driver_ui.h"

namespace {

// Written with SetLastError before a call, so a test expecting kSentinel afterwards proves the
// call left the thread's last error alone.
constexpr DWORD kSentinel = 0xDEADBEEF;

class OemUiPluginTest : public ::testing::Test {
 protected:
  // Each test starts with a fresh plugin holding one reference, which the destructor releases. A
  // test that releases it itself must assign a new plugin so the destructor still has one to
  // release.
  OemUiPluginTest() : plugin_(new OemUiPlugin) {}
  ~OemUiPluginTest() override { plugin_->Release(); }
  OemUiPlugin* plugin_;
};

// The function table index of a virtual function (the Itanium C++ ABI stores 1 + its byte offset in the
// table in a pointer to a virtual member function).
template <typename Method>
long SlotOf(Method method) {
  // Reads the first pointer-sized word of the member pointer. On a 64-bit build slot 3 lies at
  // byte offset 24, so the word holds 25, and (25 - 1) / 8 gives 3 back.
  std::ptrdiff_t value = 0;
  std::memcpy(&value, &method, sizeof value);
  return static_cast<long>((value - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

// IPrintOemDriverUI and IClassFactory follow the same three IUnknown slots, so their first own
// method is expected at slot 3.
TEST(PrintOemInterfaces, FunctionsLieInTheDocumentedSlots) {
  struct Case {
    const char* name;
    long slot;
    long expected;
  } const cases[] = {
      {"QueryInterface", SlotOf(&IPrintOemUI::QueryInterface), 0},
      {"AddRef", SlotOf(&IPrintOemUI::AddRef), 1},
      {"Release", SlotOf(&IPrintOemUI::Release), 2},
      {"GetInfo", SlotOf(&IPrintOemUI::GetInfo), 3},
      {"DevMode", SlotOf(&IPrintOemUI::DevMode), 4},
      {"PublishDriverInterface", SlotOf(&IPrintOemUI::PublishDriverInterface), 5},
      {"CommonUIProp", SlotOf(&IPrintOemUI::CommonUIProp), 6},
      {"DocumentPropertySheets", SlotOf(&IPrintOemUI::DocumentPropertySheets), 7},
      {"DevicePropertySheets", SlotOf(&IPrintOemUI::DevicePropertySheets), 8},
      {"DevQueryPrintEx", SlotOf(&IPrintOemUI::DevQueryPrintEx), 9},
      {"DeviceCapabilities", SlotOf(&IPrintOemUI::DeviceCapabilities), 10},
      {"UpgradePrinter", SlotOf(&IPrintOemUI::UpgradePrinter), 11},
      {"PrinterEvent", SlotOf(&IPrintOemUI::PrinterEvent), 12},
      {"DriverEvent", SlotOf(&IPrintOemUI::DriverEvent), 13},
      {"QueryColorProfile", SlotOf(&IPrintOemUI::QueryColorProfile), 14},
      {"FontInstallerDlgProc", SlotOf(&IPrintOemUI::FontInstallerDlgProc), 15},
      {"UpdateExternalFonts", SlotOf(&IPrintOemUI::UpdateExternalFonts), 16},
      {"DrvGetDriverSetting", SlotOf(&IPrintOemDriverUI::DrvGetDriverSetting), 3},
      {"DrvUpgradeRegistrySetting", SlotOf(&IPrintOemDriverUI::DrvUpgradeRegistrySetting), 4},
      {"DrvUpdateUISetting", SlotOf(&IPrintOemDriverUI::DrvUpdateUISetting), 5},
      {"CreateInstance", SlotOf(&IClassFactory::CreateInstance), 3},
      {"LockServer", SlotOf(&IClassFactory::LockServer), 4},
  };
  // The name is streamed into the message, so a failure says which function moved.
  for (const auto& c : cases) EXPECT_EQ(c.slot, c.expected) << c.name;
}

// Compares the identifiers the headers define against literal GUID values. The last check keeps
// IID_IUnknown and IID_IClassFactory distinct.
TEST(PrintOemInterfaces, IdentifiersAreTheDocumentedOnes) {
  const IID printOemUi = {0xC6A7A9D0, 0x774C, 0x11D1, {0x94, 0x7F, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8}};
  const IID printOemDriverUi = {0x92B05D50, 0x78BC, 0x11D1, {0x94, 0x80, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8}};
  const IID classFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  EXPECT_TRUE(IsEqualIID(IID_IPrintOemUI, printOemUi));
  EXPECT_TRUE(IsEqualIID(IID_IPrintOemDriverUI, printOemDriverUi));
  EXPECT_TRUE(IsEqualIID(IID_IClassFactory, classFactory));
  EXPECT_FALSE(IsEqualIID(IID_IUnknown, IID_IClassFactory));
}

// The signature and version answers are 4-byte DWORDs. With 2 bytes or no buffer the call fails
// with ERROR_INSUFFICIENT_BUFFER but still reports 4 needed. Publisher information fails with
// ERROR_NOT_SUPPORTED and reports 0 needed. Unknown modes and a missing needed pointer fail with
// ERROR_INVALID_PARAMETER and leave needed untouched.
TEST_F(OemUiPluginTest, GetInfo) {
  constexpr DWORD kUnchanged = 0x77;
  constexpr DWORD kSignature = 0x4F525641;  // 'ORVA', first character most significant
  struct Case {
    const char* name;
    DWORD mode;
    DWORD bufferSize;
    bool buffer;
    bool needed;
    HRESULT result;
    DWORD lastError;
    DWORD neededAfter;
    DWORD value;
  } const cases[] = {
      {"signature", OEMGI_GETSIGNATURE, 4, true, true, S_OK, kSentinel, 4, kSignature},
      {"signature into a larger buffer", OEMGI_GETSIGNATURE, 16, true, true, S_OK, kSentinel, 4, kSignature},
      {"signature into 2 bytes", OEMGI_GETSIGNATURE, 2, true, true, E_FAIL, ERROR_INSUFFICIENT_BUFFER, 4, kUnchanged},
      {"signature without a buffer", OEMGI_GETSIGNATURE, 4, false, true, E_FAIL, ERROR_INSUFFICIENT_BUFFER, 4,
       kUnchanged},
      {"version", OEMGI_GETVERSION, 4, true, true, S_OK, kSentinel, 4, 1},
      {"publisher information", OEMGI_GETPUBLISHERINFO, 4, true, true, E_FAIL, ERROR_NOT_SUPPORTED, 0, kUnchanged},
      {"interface version", OEMGI_GETINTERFACEVERSION, 4, true, true, E_FAIL, ERROR_INVALID_PARAMETER, kUnchanged,
       kUnchanged},
      {"mode 0", 0, 4, true, true, E_FAIL, ERROR_INVALID_PARAMETER, kUnchanged, kUnchanged},
      {"mode 5", 5, 4, true, true, E_FAIL, ERROR_INVALID_PARAMETER, kUnchanged, kUnchanged},
      {"no needed size", OEMGI_GETSIGNATURE, 4, true, false, E_FAIL, ERROR_INVALID_PARAMETER, kUnchanged, kUnchanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Four words all set to kUnchanged, so a write past the first word shows up in buffer[1].
    DWORD buffer[4] = {kUnchanged, kUnchanged, kUnchanged, kUnchanged};
    DWORD needed = kUnchanged;
    // Reset for each case, so every success case can check that the last error was not touched.
    SetLastError(kSentinel);
    EXPECT_EQ(plugin_->GetInfo(c.mode, c.buffer ? buffer : nullptr, c.bufferSize, c.needed ? &needed : nullptr),
              c.result);
    EXPECT_EQ(GetLastError(), c.lastError);
    EXPECT_EQ(needed, c.neededAfter);
    EXPECT_EQ(buffer[0], c.value);
    // Even the 16-byte case must get only its first word written.
    EXPECT_EQ(buffer[1], kUnchanged);
  }
}

// Sizes are in bytes. A successful call and a too-small call both report 32. A 64-byte buffer
// still reports only the 32 it used. Query mode 1 fails without setting the last error and leaves
// size and flags as they were.
TEST_F(OemUiPluginTest, QueryColorProfile) {
  constexpr ULONG kUnchangedSize = 0x99;
  constexpr FLONG kUnchangedFlags = 0x55;
  struct Case {
    const char* name;
    ULONG mode;
    bool buffer;
    ULONG size;
    HRESULT result;
    DWORD lastError;
    ULONG sizeAfter;
    FLONG flags;
    std::u16string_view profile;
  } const cases[] = {
      {"a 32-byte buffer", QCP_DEVICEPROFILE, true, 32, S_OK, kSentinel, 32, QCP_PROFILEDISK, u"OEMPROFILE.icm"},
      {"a larger buffer", QCP_DEVICEPROFILE, true, 64, S_OK, kSentinel, 32, QCP_PROFILEDISK, u"OEMPROFILE.icm"},
      {"no buffer", QCP_DEVICEPROFILE, false, 0, E_FAIL, ERROR_INSUFFICIENT_BUFFER, 32, kUnchangedFlags, u""},
      {"31 bytes", QCP_DEVICEPROFILE, true, 31, E_FAIL, ERROR_INSUFFICIENT_BUFFER, 32, kUnchangedFlags, u""},
      {"query mode 1", 1, true, 64, E_FAIL, kSentinel, 64, kUnchangedFlags, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // 32 WCHARs, that is 64 bytes, zeroed so an untouched buffer reads as an empty string.
    WCHAR profile[32] = {};
    ULONG size = c.size;
    FLONG flags = kUnchangedFlags;
    SetLastError(kSentinel);
    EXPECT_EQ(plugin_->QueryColorProfile(nullptr, nullptr, nullptr, nullptr, c.mode, c.buffer ? profile : nullptr,
                                         &size, &flags),
              c.result);
    EXPECT_EQ(GetLastError(), c.lastError);
    EXPECT_EQ(size, c.sizeAfter);
    EXPECT_EQ(flags, c.flags);
    // The view stops at the first zero unit, so it compares the name that was written.
    EXPECT_EQ(std::u16string_view(profile), c.profile);
  }
  // With mode 1, a null profile and null flags, the call must still fail and must not touch size.
  ULONG size = kUnchangedSize;
  EXPECT_EQ(plugin_->QueryColorProfile(nullptr, nullptr, nullptr, nullptr, 1, nullptr, &size, nullptr), E_FAIL);
  EXPECT_EQ(size, kUnchangedSize);
}

// Whatever the mode, even the rejected mode 3, both sheets keep the address of the passed
// parameter block. cOEMOptItems stays 7 except for the device sheet without an items array, where
// it becomes 0.
TEST_F(OemUiPluginTest, CommonUIPropKeepsTheRecordForBothSheetsWhateverTheMode) {
  OPTITEM items[2] = {};
  struct Case {
    const char* name;
    DWORD mode;
    POPTITEM oemItems;
    HRESULT result;
    DWORD lastError;
    DWORD oemItemCount;
  } const cases[] = {
      {"document sheet", OEMCUIP_DOCPROP, nullptr, S_OK, kSentinel, 7},
      {"device sheet without items", OEMCUIP_PRNPROP, nullptr, S_OK, kSentinel, 0},
      {"device sheet with items", OEMCUIP_PRNPROP, items, S_OK, kSentinel, 7},
      {"mode 3", 3, nullptr, E_FAIL, ERROR_INVALID_PARAMETER, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OEMCUIPPARAM param{};
    param.cbSize = sizeof param;
    param.pOEMOptItems = c.oemItems;
    param.cOEMOptItems = 7;
    SetLastError(kSentinel);
    EXPECT_EQ(plugin_->CommonUIProp(c.mode, &param), c.result);
    EXPECT_EQ(GetLastError(), c.lastError);
    EXPECT_EQ(param.cOEMOptItems, c.oemItemCount);
    // The stored addresses are only compared here, because param goes out of scope at the end of
    // each pass.
    EXPECT_EQ(plugin_->deviceSheet().cuiParam, &param);
    EXPECT_EQ(plugin_->documentSheet().cuiParam, &param);
  }
}

// Publishing twice must query the host only once and hold a single reference. The host must be
// released when the plugin's last reference goes.
TEST_F(OemUiPluginTest, PublishDriverInterfaceAsksOnceAndKeepsOneReference) {
  FakeDriverUi host;
  EXPECT_EQ(plugin_->PublishDriverInterface(&host), S_OK);
  EXPECT_EQ(plugin_->PublishDriverInterface(&host), S_OK);
  EXPECT_EQ(host.driverUiQueries(), 1);
  EXPECT_EQ(host.references(), 1);
  // An AddRef and Release pair returns the plugin to one reference and must not release the host.
  plugin_->AddRef();
  EXPECT_EQ(plugin_->Release(), 1u);
  EXPECT_EQ(host.references(), 1);
  // Dropping the last reference must release the host. A new plugin is assigned so the fixture's
  // destructor still has one to release.
  plugin_->Release();
  plugin_ = new OemUiPlugin;
  EXPECT_EQ(host.references(), 0);
}

// A refused query and a null interface both fail with E_FAIL and leave the sheets with no host
// interface. A later successful publish reaches both sheets.
TEST_F(OemUiPluginTest, AFailedPublishLeavesNoHostInterfaceAndMayBeRetried) {
  FakeDriverUi refusing(FakeDriverUi::Answer::refuse);
  EXPECT_EQ(plugin_->PublishDriverInterface(&refusing), E_FAIL);
  EXPECT_EQ(plugin_->PublishDriverInterface(nullptr), E_FAIL);
  PROPSHEETUI_INFO info{};
  info.cbSize = sizeof info;
  info.Version = PROPSHEETUI_INFO_VERSION;
  // No callback is set. The test expects S_OK and only checks which host interface the sheet took.
  info.Reason = PROPSHEETUI_REASON_GET_ICON;
  EXPECT_EQ(plugin_->DevicePropertySheets(&info, 0), S_OK);
  EXPECT_EQ(plugin_->deviceSheet().hostUi, nullptr);

  FakeDriverUi host;
  EXPECT_EQ(plugin_->PublishDriverInterface(&host), S_OK);
  EXPECT_EQ(plugin_->DevicePropertySheets(&info, 0), S_OK);
  EXPECT_EQ(plugin_->DocumentPropertySheets(&info, 0), S_OK);
  EXPECT_EQ(plugin_->deviceSheet().hostUi, &host);
  EXPECT_EQ(plugin_->documentSheet().hostUi, &host);
  plugin_->Release();
  plugin_ = new OemUiPlugin;
  // Both hosts end at zero references. The refused one never gained any, since a refused query
  // adds none, and the plugin released the accepted one.
  EXPECT_EQ(host.references(), 0);
  EXPECT_EQ(refusing.references(), 0);
}

// Each of these calls must return E_NOTIMPL and leave the thread's last error unchanged.
TEST_F(OemUiPluginTest, OperationsLeftToTheHostAreNotImplemented) {
  const std::function<HRESULT()> calls[] = {
      [&] { return plugin_->DevQueryPrintEx(nullptr, nullptr, nullptr, nullptr); },
      [&] { return plugin_->DeviceCapabilities(nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, nullptr); },
      [&] { return plugin_->UpgradePrinter(1, nullptr); },
      [&] { return plugin_->PrinterEvent(nullptr, 1, 0, 0); },
      [&] { return plugin_->DriverEvent(1, 3, nullptr, 0); },
      [&] { return plugin_->FontInstallerDlgProc(nullptr, 0, 0, 0); },
      [&] { return plugin_->UpdateExternalFonts(nullptr, nullptr, nullptr); },
  };
  for (const auto& call : calls) {
    SetLastError(kSentinel);
    EXPECT_EQ(call(), E_NOTIMPL);
    EXPECT_EQ(GetLastError(), kSentinel);
  }
}

}  // namespace
