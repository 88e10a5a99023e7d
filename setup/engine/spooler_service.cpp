/*
 * Wraps service control manager calls on the Spooler service. Each function opens its own manager
 * and service handles through SpoolerHandle, which closes both when it leaves scope. Stopping only
 * sends the stop control. Starting counts an already running service as success. Start and wait
 * are separate calls, so StartSpooler returning true does not mean the service has reached the
 * running state.
 */
#include "spooler_service.h"

#include <cstdio>

#include "errhandlingapi.h"
#include "fixed_texts.h"
#include "synchapi.h"
#include "winsvc.h"

namespace {

// The Spooler service opened with `access`, closed with its manager.
class SpoolerHandle {
 public:
  // The manager is always opened with full access, and `access` limits only the service handle. If
  // either open fails, get() returns null, and each function below treats that as a failed call.
  explicit SpoolerHandle(DWORD access) : manager_(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)) {
    if (manager_) service_ = OpenServiceA(manager_, "Spooler", access);
  }
  ~SpoolerHandle() {
    if (service_) CloseServiceHandle(service_);
    if (manager_) CloseServiceHandle(manager_);
  }
  SpoolerHandle(const SpoolerHandle&) = delete;
  SpoolerHandle& operator=(const SpoolerHandle&) = delete;
  SC_HANDLE get() const { return service_; }

 private:
  SC_HANDLE manager_ = nullptr;
  SC_HANDLE service_ = nullptr;
};

}  // namespace

void SendSpoolerStop() {
  SpoolerHandle spooler(SERVICE_STOP);
  SERVICE_STATUS status{};
  if (spooler.get()) ControlService(spooler.get(), SERVICE_CONTROL_STOP, &status);
}

void StopSpooler() {
  SendSpoolerStop();
  Sleep(100);
}

bool StartSpooler(std::string& message) {
  SpoolerHandle spooler(SERVICE_START);
  if (spooler.get() && StartServiceA(spooler.get(), 0, nullptr)) return true;
  // Also reached when the service handle is null; the spooler object is still in scope, so the
  // error read here is the one left by the failed open.
  const DWORD error = GetLastError();
  if (error == ERROR_SERVICE_ALREADY_RUNNING) return true;
  char text[96];
  std::snprintf(text, sizeof text, kTextStartSpoolServiceErrorCode, static_cast<unsigned>(error));
  message += text;
  return false;
}

DWORD WaitSpoolerRunning(std::string& message) {
  DWORD state = SERVICE_STOPPED;
  SpoolerHandle spooler(SERVICE_QUERY_STATUS);
  if (spooler.get()) {
    // Ten queries 300 ms apart allow about 3 s in total. A failed query keeps the previous state,
    // which starts as stopped.
    for (int attempt = 0; attempt < 10; ++attempt) {
      SERVICE_STATUS status{};
      if (QueryServiceStatus(spooler.get(), &status)) state = status.dwCurrentState;
      if (state == SERVICE_RUNNING) break;
      Sleep(300);
    }
  }
  if (state != SERVICE_RUNNING) message += kTextStartSpoolServiceError;
  return state;
}

void RestartSpooler() {
  // The 100 ms inside StopSpooler plus the 300 ms here give the service 400 ms to stop before the
  // start is sent.
  StopSpooler();
  Sleep(300);
  std::string ignored;
  StartSpooler(ignored);
}
