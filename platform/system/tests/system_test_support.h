// Test support of the system module: the last-error sentinel and machines whose configuration differs
// from a preset (a user who is not an administrator, another product type).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "machine/machine.h"
#include "temp_machine.h"
#include "windef.h"

namespace vwin::testing {

constexpr DWORD kSentinel = 0xdeadbeef;

// Names parameterised tests after their case's `name` field.
struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& param_info) const {
    return param_info.param.name;
  }
};

class ConfiguredMachine {
 public:
  ConfiguredMachine(const MachineSpec& spec, const std::function<void(MachineConfig&)>& change);
  ~ConfiguredMachine();
  ConfiguredMachine(const ConfiguredMachine&) = delete;
  ConfiguredMachine& operator=(const ConfiguredMachine&) = delete;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// A handle closed at the end of the test.
struct ScopedHandle {
  HANDLE handle = nullptr;
  ScopedHandle() = default;
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ~ScopedHandle();
};

// A thread made by CreateThread running `body`. The destructor waits for it and closes the handle.
class TestThread {
 public:
  explicit TestThread(std::function<DWORD()> body, DWORD creation_flags = 0);
  ~TestThread();
  TestThread(const TestThread&) = delete;
  TestThread& operator=(const TestThread&) = delete;

  HANDLE handle() const { return handle_; }
  DWORD id() const { return id_; }

 private:
  std::function<DWORD()> body_;
  HANDLE handle_ = nullptr;
  DWORD id_ = 0;
};

// A child process (fork) that runs `body`, then stays until it is killed. The constructor returns when
// body has run.
class ChildProcess {
 public:
  explicit ChildProcess(const std::function<void()>& body);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Kills the child with SIGKILL and reaps it.
  void kill();

 private:
  int pid_ = -1;
};

}  // namespace vwin::testing
