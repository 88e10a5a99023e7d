// The in-process server: DllGetClassObject, the class factory, reference counts and DllCanUnloadNow.
#include "core/com_server.h"

#include <gtest/gtest.h>

#include "printoem.h"

// These are declared with C linkage so that they match the module's exported entry points.
extern "C" HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
extern "C" HRESULT DllCanUnloadNow();

namespace {

// This GUID differs from the plug-in's class identifier only in its last byte (0xED against 0xEC).
// A comparison of anything less than the whole GUID would therefore fail the "another class" case.
DEFINE_GUID(kOtherClass, 0xABCE80D7, 0x9F46, 0x11D1, 0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xED);
// A non-null sentinel that lets a case tell a call that wrote nullptr apart from one that did not
// write the out parameter at all.
void* const kUntouched = reinterpret_cast<void*>(0x5151);

class ComServerTest : public ::testing::Test {
 protected:
  // Each test starts with no live objects and no server locks, so the counts checked inside a test
  // are absolute.
  void SetUp() override { ASSERT_EQ(DllCanUnloadNow(), S_OK) << "a test before left an object alive"; }
  void TearDown() override { EXPECT_EQ(DllCanUnloadNow(), S_OK); }

  // Each call yields a new factory reference, which the tests expect to drop to zero on a single
  // Release.
  static IClassFactory* Factory() {
    void* factory = nullptr;
    EXPECT_EQ(DllGetClassObject(CLSID_Wvx3364UI, IID_IClassFactory, &factory), S_OK);
    return static_cast<IClassFactory*>(factory);
  }
};

TEST_F(ComServerTest, TheClassIdentifierIsTheDocumentedOne) {
  const GUID expected = {0xABCE80D7, 0x9F46, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
  EXPECT_TRUE(IsEqualCLSID(CLSID_Wvx3364UI, expected));
}

TEST_F(ComServerTest, GetClassObject) {
  struct Case {
    const char* name;
    const CLSID& clsid;
    const IID& iid;
    HRESULT result;
    bool object;
  } const cases[] = {
      {"class factory", CLSID_Wvx3364UI, IID_IClassFactory, S_OK, true},
      {"its IUnknown", CLSID_Wvx3364UI, IID_IUnknown, S_OK, true},
      {"an interface the factory lacks", CLSID_Wvx3364UI, IID_IPrintOemUI, E_NOINTERFACE, false},
      {"another class", kOtherClass, IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE, false},
  };
  // A returned object must keep the server from unloading and must be released to zero, which
  // proves it was handed out with exactly one reference. E_NOINTERFACE must null the out pointer.
  // An unknown class must leave the out pointer untouched.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    void* object = kUntouched;
    EXPECT_EQ(DllGetClassObject(c.clsid, c.iid, &object), c.result);
    if (c.object) {
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
      EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u);
    } else if (c.result == E_NOINTERFACE) {
      EXPECT_EQ(object, nullptr);
    } else {
      EXPECT_EQ(object, kUntouched);
    }
    // After every case, nothing may be left alive.
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
  }
}

TEST_F(ComServerTest, CreateInstance) {
  IClassFactory* factory = Factory();
  ASSERT_NE(factory, nullptr);
  struct Case {
    const char* name;
    IUnknown* outer;
    const IID& iid;
    HRESULT result;
    bool object;
  } const cases[] = {
      {"the plug-in interface", nullptr, IID_IPrintOemUI, S_OK, true},
      {"its IUnknown", nullptr, IID_IUnknown, S_OK, true},
      {"an unsupported interface", nullptr, IID_IClassFactory, E_NOINTERFACE, false},
      {"the host's interface", nullptr, IID_IPrintOemDriverUI, E_NOINTERFACE, false},
      {"aggregation under an outer object", factory, IID_IUnknown, CLASS_E_NOAGGREGATION, false},
  };
  // Every failed CreateInstance, aggregation included, must write nullptr, whatever the out
  // pointer held before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    void* object = kUntouched;
    EXPECT_EQ(factory->CreateInstance(c.outer, c.iid, &object), c.result);
    if (c.object) {
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u);
    } else {
      EXPECT_EQ(object, nullptr);
    }
  }
  // The factory is back at one reference after all the cases, so the objects it created hold no
  // reference to it.
  EXPECT_EQ(factory->Release(), 0u);
}

TEST_F(ComServerTest, AnUnsupportedInterfaceLeavesNoLiveObject) {
  IClassFactory* factory = Factory();
  void* object = nullptr;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &object), E_NOINTERFACE);
  factory->Release();
  // The object created for the failed query must already be destroyed and no longer counted as
  // live.
  EXPECT_EQ(ServerLiveObjectCount(), 0);
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST_F(ComServerTest, UnloadIsRefusedWhileAPluginLivesOrALockIsHeld) {
  IClassFactory* factory = Factory();
  void* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemUI, &object), S_OK);
  auto* plugin = static_cast<IPrintOemUI*>(object);
  // The factory is released to zero while the plug-in object lives; the plug-in alone then keeps
  // the server from unloading.
  EXPECT_EQ(factory->Release(), 0u);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  EXPECT_EQ(plugin->Release(), 0u);
  EXPECT_EQ(DllCanUnloadNow(), S_OK);

  factory = Factory();
  // The lock outlives the factory's last Release and keeps the lock count at 1. A second factory
  // is then used to unlock it.
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(factory->Release(), 0u);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  EXPECT_EQ(ServerLockCount(), 1);
  factory = Factory();
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(factory->Release(), 0u);
  EXPECT_EQ(ServerLockCount(), 0);
}

TEST_F(ComServerTest, ReferenceCountsAndInterfacesOfThePlugin) {
  IClassFactory* factory = Factory();
  // The factory starts with one reference, so AddRef returns 2.
  EXPECT_EQ(factory->AddRef(), 2u);
  EXPECT_EQ(factory->Release(), 1u);
  void* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemUI, &object), S_OK);
  factory->Release();
  auto* plugin = static_cast<IPrintOemUI*>(object);
  EXPECT_EQ(plugin->AddRef(), 2u);

  void* unknown = nullptr;
  EXPECT_EQ(plugin->QueryInterface(IID_IUnknown, &unknown), S_OK);
  // The IUnknown query returns the same pointer and adds a reference. This raises the count from 2
  // to 3, which is why the releases below return 2, 1 and then 0.
  EXPECT_EQ(unknown, static_cast<void*>(plugin));
  void* hostInterface = kUntouched;
  EXPECT_EQ(plugin->QueryInterface(IID_IPrintOemDriverUI, &hostInterface), E_NOINTERFACE);
  EXPECT_EQ(hostInterface, nullptr);

  EXPECT_EQ(plugin->Release(), 2u);
  EXPECT_EQ(plugin->Release(), 1u);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  EXPECT_EQ(plugin->Release(), 0u);
}

}  // namespace
