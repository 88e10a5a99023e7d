// Mutexes: names in this process and across the processes of the machine, ownership and abandonment.
#include <gtest/gtest.h>

#include <string>

#include "errhandlingapi.h"
#include "handleapi.h"
#include "processthreadsapi.h"
#include "synchapi.h"
#include "system_test_support.h"
#include "winerror.h"

namespace vwin::testing {
namespace {

class MutexTest : public ::testing::Test {
 protected:
  // Each test gets a fresh default machine.
  TempMachine machine_;
};

// create_mutex and create_event share one signature so a CreateCase can hold either. The event is
// manual-reset and starts unsignaled.
HANDLE create_mutex(const char* name) {
  return CreateMutexA(nullptr, FALSE, name);
}
HANDLE create_event(const char* name) {
  return CreateEventA(nullptr, TRUE, FALSE, name);
}

// A second object created while a mutex named "Drivane" exists in this process.
struct CreateCase {
  const char* name;
  HANDLE (*create)(const char*);
  const char* object_name;
  bool succeeds;
  DWORD error;
};

// Names are case-sensitive, "Local\\" is the same namespace as no prefix, and "Global\\" is a
// separate one. An unknown prefix fails with ERROR_PATH_NOT_FOUND. An event cannot take a mutex's
// name. A successful create overwrites the sentinel with ERROR_SUCCESS or ERROR_ALREADY_EXISTS.
const CreateCase kCreateCases[] = {
    {"same_name", create_mutex, "Drivane", true, ERROR_ALREADY_EXISTS},
    {"other_name", create_mutex, "Pruvex", true, ERROR_SUCCESS},
    {"names_keep_case", create_mutex, "DRIVANE", true, ERROR_SUCCESS},
    {"local_namespace_is_default", create_mutex, "Local\\Drivane", true, ERROR_ALREADY_EXISTS},
    {"global_namespace_is_apart", create_mutex, "Global\\Drivane", true, ERROR_SUCCESS},
    {"unknown_namespace", create_mutex, "Nowhere\\Drivane", false, ERROR_PATH_NOT_FOUND},
    {"event_of_a_mutex_name", create_event, "Drivane", false, ERROR_INVALID_HANDLE},
    {"unnamed", create_mutex, nullptr, true, ERROR_SUCCESS},
};

class MutexCreateTest : public MutexTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(MutexCreateTest, WhileDrivaneExists) {
  const auto& c = GetParam();
  const HANDLE first = CreateMutexA(nullptr, TRUE, "Drivane");
  ASSERT_NE(first, nullptr);
  SetLastError(kSentinel);
  const HANDLE second = c.create(c.object_name);
  // ERROR_ALREADY_EXISTS still comes with a usable handle.
  EXPECT_EQ(second != nullptr, c.succeeds);
  EXPECT_EQ(GetLastError(), c.error);
  if (second) {
    EXPECT_TRUE(CloseHandle(second));
  }
  EXPECT_TRUE(CloseHandle(first));
}

INSTANTIATE_TEST_SUITE_P(Names, MutexCreateTest, ::testing::ValuesIn(kCreateCases), CaseName());

TEST_F(MutexTest, NameIsFreeAgainAfterTheLastClose) {
  // Closing the only handle frees the name, so the wide create that follows reports a fresh
  // object.
  ASSERT_TRUE(CloseHandle(CreateMutexA(nullptr, FALSE, "Pruvex")));
  SetLastError(kSentinel);
  const HANDLE again = CreateMutexW(nullptr, FALSE, u"Pruvex");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(again);
}

TEST_F(MutexTest, OpenMutex) {
  SetLastError(kSentinel);
  EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, "Pruvex"), nullptr);
  // Opening a name that does not exist fails with ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  const HANDLE created = CreateMutexA(nullptr, FALSE, "Pruvex");
  const HANDLE opened = OpenMutexA(SYNCHRONIZE, FALSE, "Pruvex");
  ASSERT_NE(opened, nullptr);
  // Opening an existing mutex gives a second, distinct handle.
  EXPECT_NE(opened, created);
  CloseHandle(opened);
  CloseHandle(created);
}

// Ownership is per thread and recursive; only the owner releases.
TEST_F(MutexTest, OwnershipIsPerThreadAndRecursive) {
  const HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
  // Initial ownership plus this wait makes a recursion count of 2. That is why two releases
  // succeed and the third fails.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  DWORD other_wait = 0;
  BOOL other_release = TRUE;
  DWORD other_error = 0;
  {
    TestThread other([&]() -> DWORD {
      other_wait = WaitForSingleObject(mutex, 0);
      SetLastError(kSentinel);
      other_release = ReleaseMutex(mutex);
      other_error = GetLastError();
      return 0;
    });
  }
  EXPECT_EQ(other_wait, static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(other_release, FALSE);
  EXPECT_EQ(other_error, static_cast<DWORD>(ERROR_NOT_OWNER));
  EXPECT_EQ(ReleaseMutex(mutex), TRUE);
  EXPECT_EQ(ReleaseMutex(mutex), TRUE);
  SetLastError(kSentinel);
  EXPECT_EQ(ReleaseMutex(mutex), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  CloseHandle(mutex);
}

TEST_F(MutexTest, ThreadEndingAsOwnerAbandonsIt) {
  // Abandonment is checked for an unnamed and a named mutex.
  for (const char* name : {static_cast<const char*>(nullptr), "Drivane"}) {
    const HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    {
      // The thread takes the mutex and ends without releasing it.
      TestThread owner([&]() -> DWORD { return WaitForSingleObject(mutex, 0); });
    }
    // WAIT_ABANDONED also grants ownership, which is why the release on the next line succeeds.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_ABANDONED) << (name ? name : "unnamed");
    EXPECT_EQ(ReleaseMutex(mutex), TRUE);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0) << "abandoned only once";
    ReleaseMutex(mutex);
    CloseHandle(mutex);
  }
}

// Another process of the machine: a forked child, killed to end it.
TEST_F(MutexTest, NameExistsWhileAnotherProcessHasIt) {
  // The child creates "Drivane" and owns it. The parent's create returns a handle to that mutex
  // with ERROR_ALREADY_EXISTS, and the parent does not own it, so the wait times out.
  ChildProcess child([] { CreateMutexA(nullptr, TRUE, "Drivane"); });
  SetLastError(kSentinel);
  const HANDLE mutex = CreateMutexA(nullptr, TRUE, "Drivane");
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(WaitForSingleObject(mutex, 1000), static_cast<DWORD>(WAIT_TIMEOUT)) << "the child owns it";
  ASSERT_TRUE(CloseHandle(mutex));

  // The parent's handle is already closed, so the name dies with the child. The next create makes
  // a fresh mutex that the parent owns.
  child.kill();
  SetLastError(kSentinel);
  const HANDLE again = CreateMutexA(nullptr, TRUE, "Drivane");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "the name died with the child";
  EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_OBJECT_0);
  CloseHandle(again);
}

TEST_F(MutexTest, ProcessDyingAsOwnerAbandonsIt) {
  ChildProcess child([] { CreateMutexA(nullptr, TRUE, "Pruvex"); });
  // This time the parent holds a handle while the child dies, so the mutex survives and is
  // reported abandoned to the next waiter.
  const HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, "Pruvex");
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  child.kill();
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_ABANDONED);
  EXPECT_EQ(ReleaseMutex(mutex), TRUE);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

}  // namespace
}  // namespace vwin::testing
