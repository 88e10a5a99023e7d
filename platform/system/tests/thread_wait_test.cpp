// Threads, events, waits and Sleep on the machine clock.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "errhandlingapi.h"
#include "handleapi.h"
#include "interlockedapi.h"
#include "processthreadsapi.h"
#include "synchapi.h"
#include "sysinfoapi.h"
#include "system_test_support.h"
#include "winerror.h"

namespace vwin::testing {
namespace {

class ThreadWaitTest : public ::testing::Test {
 protected:
  TempMachine machine_;
};

TEST_F(ThreadWaitTest, ThreadHandleSignalsItsEndAndKeepsTheExitCode) {
  // Manual-reset and initially clear. The thread blocks on it, so the thread stays STILL_ACTIVE
  // until SetEvent.
  const HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD code = 0;
  TestThread thread([&]() -> DWORD {
    WaitForSingleObject(go, INFINITE);
    return 42;
  });
  EXPECT_NE(thread.id(), 0u);
  EXPECT_NE(thread.id(), GetCurrentThreadId());
  EXPECT_EQ(GetThreadId(thread.handle()), thread.id());
  ASSERT_EQ(GetExitCodeThread(thread.handle(), &code), TRUE);
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));

  // The thread waits for the event, so nothing can end it: the timeout passes on the clock alone.
  const DWORD before = GetTickCount();
  // The thread cannot end here, so only the 5000 ms timeout can return. The unsigned tick
  // difference then shows the clock advanced by at least that.
  EXPECT_EQ(WaitForSingleObject(thread.handle(), 5000), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_GE(GetTickCount() - before, 5000u);

  SetEvent(go);
  EXPECT_EQ(WaitForSingleObject(thread.handle(), INFINITE), WAIT_OBJECT_0);
  ASSERT_EQ(GetExitCodeThread(thread.handle(), &code), TRUE);
  EXPECT_EQ(code, 42u);
  // A thread handle stays signalled after the thread ends, so a later zero-timeout wait succeeds
  // again.
  EXPECT_EQ(WaitForSingleObject(thread.handle(), 0), WAIT_OBJECT_0) << "stays signalled";
  // The thread has already ended by the INFINITE wait above, so nothing still waits on this event
  // when it is closed.
  CloseHandle(go);
}

// A thread that is working will end by itself: an instant-mode wait with a timeout longer than the work
// sees it end instead of timing out at once.
TEST_F(ThreadWaitTest, WaitWithTimeoutSeesAWorkingThreadEnd) {
  std::atomic<long> sum{0};
  TestThread worker([&]() -> DWORD {
    // The sum of i % 7 over two million values is positive. A wait that returned before any work
    // was done would fail this check.
    for (long i = 0; i < 2000000; ++i) sum.fetch_add(i % 7, std::memory_order_relaxed);
    return 7;
  });
  // WAIT_OBJECT_0 rather than WAIT_TIMEOUT shows the wait saw the thread finish within its 60000
  // ms.
  EXPECT_EQ(WaitForSingleObject(worker.handle(), 60000), WAIT_OBJECT_0);
  EXPECT_GT(sum.load(), 0);
}

TEST_F(ThreadWaitTest, ExitThreadEndsWithItsCode) {
  bool after_exit = false;
  TestThread thread([&]() -> DWORD {
    // ExitThread does not return, so the code is 9, not the lambda's 1, and after_exit stays
    // false.
    ExitThread(9);
    after_exit = true;
    return 1;
  });
  ASSERT_EQ(WaitForSingleObject(thread.handle(), INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread.handle(), &code);
  EXPECT_EQ(code, 9u);
  EXPECT_FALSE(after_exit);
}

TEST_F(ThreadWaitTest, SuspendedThreadRunsAfterResume) {
  std::atomic<bool> ran{false};
  TestThread thread(
      [&]() -> DWORD {
        ran = true;
        return 0;
      },
      CREATE_SUSPENDED);
  EXPECT_EQ(WaitForSingleObject(thread.handle(), 100), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_FALSE(ran);
  // ResumeThread returns the previous suspend count: 1 here and 0 on the second call. The
  // destructor's own resume then finds a thread that has already ended.
  EXPECT_EQ(ResumeThread(thread.handle()), 1u);
  EXPECT_EQ(WaitForSingleObject(thread.handle(), INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(ResumeThread(thread.handle()), 0u);
}

// Successive zero-timeout waits on an event, after each operation.
struct EventCase {
  const char* name;
  BOOL manual_reset;
  BOOL initial_state;
  // Each entry is the expected result of one zero-timeout wait, in order. For auto_initially_set,
  // the first wait consumes the signal (WAIT_OBJECT_0) and the second times out.
  std::vector<DWORD> waits_before_set;
  std::vector<DWORD> waits_after_set;
};

const EventCase kEventCases[] = {
    {"manual_initially_set", TRUE, TRUE, {WAIT_OBJECT_0, WAIT_OBJECT_0}, {WAIT_OBJECT_0, WAIT_OBJECT_0}},
    {"manual_initially_clear", TRUE, FALSE, {WAIT_TIMEOUT}, {WAIT_OBJECT_0, WAIT_OBJECT_0}},
    {"auto_initially_set", FALSE, TRUE, {WAIT_OBJECT_0, WAIT_TIMEOUT}, {WAIT_OBJECT_0, WAIT_TIMEOUT}},
    {"auto_initially_clear", FALSE, FALSE, {WAIT_TIMEOUT}, {WAIT_OBJECT_0, WAIT_TIMEOUT}},
};

class EventTest : public ThreadWaitTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventTest, WaitsAfterCreateSetAndReset) {
  const auto& c = GetParam();
  const HANDLE event = CreateEventW(nullptr, c.manual_reset, c.initial_state, nullptr);
  for (const DWORD expected : c.waits_before_set) EXPECT_EQ(WaitForSingleObject(event, 0), expected);
  ASSERT_EQ(SetEvent(event), TRUE);
  for (const DWORD expected : c.waits_after_set) EXPECT_EQ(WaitForSingleObject(event, 0), expected);
  ASSERT_EQ(SetEvent(event), TRUE);
  // In every kind, a SetEvent followed by ResetEvent leaves the event clear.
  ASSERT_EQ(ResetEvent(event), TRUE);
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  CloseHandle(event);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EventTest, ::testing::ValuesIn(kEventCases), CaseName());

TEST_F(ThreadWaitTest, NamedEventIsSharedInTheProcess) {
  const HANDLE created = CreateEventA(nullptr, TRUE, FALSE, "Ready");
  SetLastError(kSentinel);
  // The same name with other arguments yields a handle to the existing event, and
  // ERROR_ALREADY_EXISTS is set. SetEvent through the opened handle is then seen through the first
  // one.
  const HANDLE again = CreateEventA(nullptr, FALSE, TRUE, "Ready");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  const HANDLE opened = OpenEventA(EVENT_MODIFY_STATE, FALSE, "Ready");
  SetEvent(opened);
  EXPECT_EQ(WaitForSingleObject(created, 0), WAIT_OBJECT_0);
  for (HANDLE handle : {created, again, opened}) CloseHandle(handle);
  SetLastError(kSentinel);
  // Once all three handles are closed the name no longer resolves, and OpenEventA fails with
  // ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(OpenEventA(EVENT_MODIFY_STATE, FALSE, "Ready"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(ThreadWaitTest, WaitForMultipleObjects) {
  const HANDLE clear = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  const HANDLE set = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  const HANDLE both[] = {clear, set};
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  // The timed-out wait-all left the auto-reset event set. Wait-any therefore finds it at index 1
  // and returns WAIT_OBJECT_0 + 1, consuming it.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1) << "the wait for all took nothing";
  SetEvent(clear);
  SetEvent(set);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
  // After wait-all consumed the auto-reset event, only the manual-reset one at index 0 is still
  // signalled, so WAIT_OBJECT_0 comes back.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0) << "the first signalled one";
  CloseHandle(clear);
  CloseHandle(set);
}

TEST_F(ThreadWaitTest, WaitFailures) {
  const HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  // 0x7770 was never returned by any call. The count rows reuse this two-entry array and expect
  // ERROR_INVALID_PARAMETER, so a bad count is reported ahead of the bad handle.
  const HANDLE with_bogus[] = {event, reinterpret_cast<HANDLE>(0x7770)};
  const struct {
    const char* name;
    DWORD count;
    const HANDLE* handles;
    DWORD error;
  } rows[] = {
      {"invalid handle", 2, with_bogus, ERROR_INVALID_HANDLE},
      {"no handles", 0, with_bogus, ERROR_INVALID_PARAMETER},
      {"too many handles", MAXIMUM_WAIT_OBJECTS + 1, with_bogus, ERROR_INVALID_PARAMETER},
  };
  for (const auto& row : rows) {
    SetLastError(kSentinel);
    EXPECT_EQ(WaitForMultipleObjects(row.count, row.handles, FALSE, 0), WAIT_FAILED) << row.name;
    EXPECT_EQ(GetLastError(), row.error) << row.name;
  }
  SetLastError(kSentinel);
  // The current-process pseudo-handle is refused as a wait object, with ERROR_INVALID_HANDLE.
  EXPECT_EQ(WaitForSingleObject(GetCurrentProcess(), 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(event);
}

TEST_F(ThreadWaitTest, SleepAdvancesTheTickCount) {
  const ULONGLONG before = GetTickCount64();
  Sleep(60000);
  EXPECT_GE(GetTickCount64() - before, 60000u);
}

TEST_F(ThreadWaitTest, InterlockedFromManyThreads) {
  LONG volatile counter = 0;
  {
    // The vector lives in an inner scope. Destroying it runs each TestThread destructor, which
    // waits for its thread, so all 4 × 10000 = 40000 increments have finished before the check.
    std::vector<std::unique_ptr<TestThread>> threads;
    for (int t = 0; t < 4; ++t)
      threads.push_back(std::make_unique<TestThread>([&]() -> DWORD {
        for (int i = 0; i < 10000; ++i) InterlockedIncrement(&counter);
        return 0;
      }));
  }
  EXPECT_EQ(counter, 40000);
}

TEST(Interlocked, Conformance) {
  LONG volatile value = 5;
  // Increment and Decrement return the new value. Exchange, ExchangeAdd and CompareExchange return
  // the old one: 5 → 6 → 5, exchanged to 10 (returns 5), plus 3 (returns 10) gives 13.
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchange(&value, 10), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 10);
  EXPECT_EQ(value, 13);
  EXPECT_EQ(InterlockedCompareExchange(&value, 20, 99), 13) << "no exchange when the comparand differs";
  EXPECT_EQ(value, 13);
  EXPECT_EQ(InterlockedCompareExchange(&value, 20, 13), 13);
  EXPECT_EQ(value, 20);
  int a = 0;
  int b = 0;
  PVOID volatile pointer = &a;
  // The comparand &a matches, so the pointer becomes &b and the old &a is returned. The exchange
  // to null then returns &b.
  EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &b, &a), &a);
  EXPECT_EQ(InterlockedExchangePointer(&pointer, nullptr), &b);
  EXPECT_EQ(pointer, nullptr);
}

}  // namespace
}  // namespace vwin::testing
