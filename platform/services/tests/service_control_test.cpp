// The service control manager on the machine's Spooler service: handles, access, start, stop, status.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "base/base.h"
#include "errhandlingapi.h"
#include "fileapi.h"
#include "files/files.h"
#include "services/service_state.h"
#include "temp_machine.h"
#include "winsvc.h"

namespace vwin::services {
namespace {

// Each case sets this value before its call; still reading it afterwards shows that a successful
// call left the last error untouched.
constexpr DWORD kSentinel = 0xDEADBEEF;

class ServiceControlTest : public vwin::testing::MachineTest {
 protected:
  // Closes every handle that keep recorded, so tests need not close the handles they open.
  ~ServiceControlTest() override {
    for (SC_HANDLE handle : opened_) CloseServiceHandle(handle);
  }

  SC_HANDLE manager(DWORD access = SC_MANAGER_ALL_ACCESS) { return keep(OpenSCManagerA(nullptr, nullptr, access)); }
  // Each call opens a fresh manager handle as well, and both handles are kept.
  SC_HANDLE spooler(DWORD access = SERVICE_ALL_ACCESS) { return keep(OpenServiceA(manager(), "Spooler", access)); }
  // Null handles are never recorded, so the destructor never passes null to CloseServiceHandle.
  SC_HANDLE keep(SC_HANDLE handle) {
    if (handle) opened_.push_back(handle);
    return handle;
  }

  DWORD state_of(SC_HANDLE service) {
    SERVICE_STATUS status{};
    // A failed query gives 0, which fails any comparison with a SERVICE_* state.
    return QueryServiceStatus(service, &status) ? status.dwCurrentState : 0;
  }

  // Makes the machine's user a standard user and attaches again.
  void make_standard_user() {
    MachineConfig config = machine().config();
    config.administrator = false;
    // The whole machine.ini is rewritten with administrator off, and the reattach makes processes
    // read the new config.
    std::ofstream(machine_.root() / "machine.ini", std::ios::trunc) << format_machine_ini(config);
    machine_.reattach(Bitness::b64);
  }

  std::vector<SC_HANDLE> opened_;
};

struct Case {
  const char* name;
  std::function<BOOL()> call;
  BOOL result;
  DWORD last_error;
};

// Cases run in order and share the machine, so a case may depend on the state the previous one
// left.
void run_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(kSentinel);
    EXPECT_EQ(c.call(), c.result);
    EXPECT_EQ(GetLastError(), c.last_error);
  }
}

TEST_F(ServiceControlTest, OpeningTheManagerAndTheService) {
  // Calls that are expected to fail do not go through keep, so no null handle is recorded.
  run_cases({
      {"manager", [&] { return manager() != nullptr; }, TRUE, kSentinel},
      {"manager, wide names",
       [&] { return keep(OpenSCManagerW(u"", SERVICES_ACTIVE_DATABASEW, GENERIC_READ)) != nullptr; }, TRUE, kSentinel},
      {"another computer", [&] { return OpenSCManagerA("\\\\OTHER", nullptr, GENERIC_READ) != nullptr; }, FALSE,
       RPC_S_SERVER_UNAVAILABLE},
      {"unknown database", [&] { return OpenSCManagerA(nullptr, "Other", GENERIC_READ) != nullptr; }, FALSE,
       ERROR_DATABASE_DOES_NOT_EXIST},
      {"spooler", [&] { return spooler() != nullptr; }, TRUE, kSentinel},
      {"spooler in other case",
       [&] { return keep(OpenServiceW(manager(), u"SPOOLER", SERVICE_QUERY_STATUS)) != nullptr; }, TRUE, kSentinel},
      {"unknown service", [&] { return OpenServiceA(manager(), "NoSuchService", GENERIC_READ) != nullptr; }, FALSE,
       ERROR_SERVICE_DOES_NOT_EXIST},
      {"not a manager handle", [&] { return OpenServiceA(spooler(), "Spooler", GENERIC_READ) != nullptr; }, FALSE,
       ERROR_INVALID_HANDLE},
      {"close twice",
       [&] {
         SC_HANDLE handle = OpenSCManagerA(nullptr, nullptr, GENERIC_READ);
         CloseServiceHandle(handle);
         // The second close passes a handle that was already closed.
         return CloseServiceHandle(handle);
       },
       FALSE, ERROR_INVALID_HANDLE},
  });
}

TEST_F(ServiceControlTest, StopAndStartChangeTheStateOnce) {
  SC_HANDLE service = spooler();
  EXPECT_EQ(state_of(service), SERVICE_RUNNING);
  SERVICE_STATUS status{};
  // The order matters: stopping twice, interrogating and starting depend on the cases before them,
  // and the list ends with the service running.
  run_cases({
      {"start a running service", [&] { return StartServiceA(service, 0, nullptr); }, FALSE,
       ERROR_SERVICE_ALREADY_RUNNING},
      {"stop", [&] { return ControlService(service, SERVICE_CONTROL_STOP, &status); }, TRUE, kSentinel},
      {"stop again", [&] { return ControlService(service, SERVICE_CONTROL_STOP, &status); }, FALSE,
       ERROR_SERVICE_NOT_ACTIVE},
      {"interrogate a stopped service", [&] { return ControlService(service, SERVICE_CONTROL_INTERROGATE, &status); },
       FALSE, ERROR_SERVICE_NOT_ACTIVE},
      {"start", [&] { return StartServiceW(service, 0, nullptr); }, TRUE, kSentinel},
      {"pause is not accepted", [&] { return ControlService(service, SERVICE_CONTROL_PAUSE, &status); }, FALSE,
       ERROR_INVALID_SERVICE_CONTROL},
      {"unknown control", [&] { return ControlService(service, 0, &status); }, FALSE, ERROR_INVALID_PARAMETER},
      {"no status record", [&] { return ControlService(service, SERVICE_CONTROL_STOP, nullptr); }, FALSE,
       RPC_X_NULL_REF_POINTER},
  });
  // The failed pause, unknown-control and null-record cases left the service running.
  EXPECT_EQ(state_of(service), SERVICE_RUNNING);
}

TEST_F(ServiceControlTest, StatusRecordOfRunningAndStoppedService) {
  SC_HANDLE service = spooler();
  SERVICE_STATUS status{};
  ASSERT_TRUE(QueryServiceStatus(service, &status));
  EXPECT_EQ(status.dwServiceType, SERVICE_WIN32_OWN_PROCESS | SERVICE_INTERACTIVE_PROCESS);
  EXPECT_EQ(status.dwCurrentState, SERVICE_RUNNING);
  EXPECT_EQ(status.dwControlsAccepted, SERVICE_ACCEPT_STOP);
  ASSERT_TRUE(ControlService(service, SERVICE_CONTROL_STOP, &status));
  // ControlService fills the record after the stop, and while stopped a service accepts no
  // controls.
  EXPECT_EQ(status.dwCurrentState, SERVICE_STOPPED);
  EXPECT_EQ(status.dwControlsAccepted, 0u);
  EXPECT_EQ(status.dwWin32ExitCode, 0u);
}

TEST_F(ServiceControlTest, StopAndStartTakeTheirTimeOnTheMachineClock) {
  SC_HANDLE service = spooler();
  SERVICE_STATUS status{};
  const auto before = clock::now_ms();
  ASSERT_TRUE(ControlService(service, SERVICE_CONTROL_STOP, &status));
  ASSERT_TRUE(StartServiceA(service, 0, nullptr));
  // Stopping takes 200 ms and starting takes 300 ms, so at least 500 ms pass on the machine clock.
  EXPECT_GE(clock::now_ms() - before, 500u);
}

TEST_F(ServiceControlTest, RightsOfTheHandleDecideWhatItMayDo) {
  // Two handles to the same service with different rights; each call is judged by the rights of
  // its own handle.
  SC_HANDLE query_only = spooler(SERVICE_QUERY_STATUS);
  SC_HANDLE stop_only = spooler(SERVICE_STOP);
  SERVICE_STATUS status{};
  run_cases({
      {"stop without the right", [&] { return ControlService(query_only, SERVICE_CONTROL_STOP, &status); }, FALSE,
       ERROR_ACCESS_DENIED},
      {"start without the right", [&] { return StartServiceA(query_only, 0, nullptr); }, FALSE, ERROR_ACCESS_DENIED},
      {"query without the right", [&] { return QueryServiceStatus(stop_only, &status); }, FALSE, ERROR_ACCESS_DENIED},
      {"stop with the right", [&] { return ControlService(stop_only, SERVICE_CONTROL_STOP, &status); }, TRUE,
       kSentinel},
      {"query with the right", [&] { return QueryServiceStatus(query_only, &status); }, TRUE, kSentinel},
  });
}

TEST_F(ServiceControlTest, StandardUserMayQueryButNotControl) {
  // A standard user may open the manager only with limited rights such as connect, and the service
  // only for reading.
  make_standard_user();
  run_cases({
      {"manager, all access", [&] { return OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS) != nullptr; }, FALSE,
       ERROR_ACCESS_DENIED},
      {"manager, connect", [&] { return manager(SC_MANAGER_CONNECT) != nullptr; }, TRUE, kSentinel},
      {"service, stop", [&] { return OpenServiceA(manager(SC_MANAGER_CONNECT), "Spooler", SERVICE_STOP) != nullptr; },
       FALSE, ERROR_ACCESS_DENIED},
      {"service, generic read",
       [&] { return keep(OpenServiceA(manager(SC_MANAGER_CONNECT), "Spooler", GENERIC_READ)) != nullptr; }, TRUE,
       kSentinel},
  });
}

TEST_F(ServiceControlTest, StopReleasesHeldFilesAndStartRunsTheStartHook) {
  const auto dll = machine_.host(u"C:\\Windows\\System32\\held.dll");
  std::ofstream(dll) << "v1";
  std::ofstream(machine_.host(u"C:\\Windows\\new.dll")) << "v2";
  // The service holds the file with read sharing only, so writing over it fails until a stop
  // releases the hold.
  ASSERT_TRUE(files::hold_for_service(u"Spooler", dll, FILE_SHARE_READ));
  int started = 0;
  set_start_hook(u"Spooler", [&] { ++started; });
  SC_HANDLE service = spooler();
  SERVICE_STATUS status{};

  SetLastError(kSentinel);
  EXPECT_FALSE(CopyFileW(u"C:\\Windows\\new.dll", u"C:\\Windows\\System32\\held.dll", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  ASSERT_TRUE(ControlService(service, SERVICE_CONTROL_STOP, &status));
  EXPECT_TRUE(CopyFileW(u"C:\\Windows\\new.dll", u"C:\\Windows\\System32\\held.dll", FALSE));
  // A stop does not run the start hook.
  EXPECT_EQ(started, 0);
  ASSERT_TRUE(StartServiceA(service, 0, nullptr));
  EXPECT_EQ(started, 1);
  // The hook lives in the process-wide table and captures the local started, so it is cleared
  // before started goes out of scope.
  set_start_hook(u"Spooler", nullptr);
}

TEST_F(ServiceControlTest, EveryProcessOfTheMachineSeesTheState) {
  // The child uses only its own handles, so the parent can see the stop only through the marker
  // file in the machine state.
  const pid_t pid = fork();
  if (pid == 0) {
    SC_HANDLE scm = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    SC_HANDLE service = OpenServiceA(scm, "Spooler", SERVICE_STOP);
    SERVICE_STATUS status{};
    // _exit skips atexit handlers and static destructors, so the child does not run the parent's
    // test teardown.
    _exit(ControlService(service, SERVICE_CONTROL_STOP, &status) ? 0 : 1);
  }
  int exit_status = -1;
  waitpid(pid, &exit_status, 0);
  // The raw waitpid status is 0 only when the child exited normally with code 0.
  ASSERT_EQ(exit_status, 0);
  EXPECT_EQ(state_of(spooler()), SERVICE_STOPPED);
}

}  // namespace
}  // namespace vwin::services
