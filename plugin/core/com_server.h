// The plug-in as an in-process server: its class identifier, the count of live objects it created and
// the server lock count, which together decide whether the host may unload it. The exports
// DllGetClassObject and DllCanUnloadNow are defined in com_server.cpp.
#pragma once

#include "objbase.h"

// {ABCE80D7-9F46-11D1-882A-00C04FB961EC}: the class the host asks for.
DEFINE_GUID(CLSID_Wvx3364UI, 0xABCE80D7, 0x9F46, 0x11D1, 0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC);

// Called when an object of the server is created and when it is destroyed.
void ServerObjectCreated();
void ServerObjectDestroyed();
// IClassFactory::LockServer.
void ServerLock();
void ServerUnlock();

LONG ServerLiveObjectCount();
LONG ServerLockCount();
