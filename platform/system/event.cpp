// Events of this process: manual-reset events stay signalled until reset; auto-reset events release one
// waiter and reset. Named events are shared inside the process only.
#include "base/base.h"
#include "errhandlingapi.h"
#include "synchapi.h"
#include "system/object_names.h"
#include "system/waitable.h"
#include "winerror.h"

namespace vwin::sync {
namespace {

// Waitable state for one event. Waiters take the signal through try_take, and SetEvent or
// ResetEvent change it through set.
class Event : public Waitable {
 public:
  Event(bool manual_reset, bool signalled) : manual_reset_(manual_reset), signalled_(signalled) {}

  // Taking an auto-reset event clears it so only one waiter gets the signal. A manual-reset event
  // stays signalled for every waiter.
  Take try_take(DWORD) override {
    if (!signalled_) return Take::unavailable;
    if (!manual_reset_) signalled_ = false;
    return Take::taken;
  }

  // Undoing a take restores the signal of an auto-reset event. A manual-reset event was never
  // cleared, so nothing changes.
  void untake(DWORD) override {
    if (!manual_reset_) signalled_ = true;
  }

  // With the kernel lock held.
  void set(bool signalled) {
    // Only setting the signal wakes waiters. Resetting just clears the flag.
    signalled_ = signalled;
    if (signalled) wake_waiters();
  }

 private:
  bool manual_reset_;
  bool signalled_;
};

HANDLE create_event(BOOL manual_reset, BOOL initial_state, const WCHAR* name) {
  // An empty name counts as no name: each call makes a separate, unshared event and clears the
  // last error.
  if (!name || !*name) {
    SetLastError(ERROR_SUCCESS);
    return handles::insert(std::make_shared<Event>(manual_reset, initial_state));
  }
  const auto parsed = parse_object_name(wview(name));
  if (!parsed) return nullptr;
  auto& names = object_namespace();
  // The namespace lock covers both the lookup and the add, so two creators of the same name end up
  // sharing one event.
  auto lock = names.lock();
  // For an existing event, a new handle to it is returned with ERROR_ALREADY_EXISTS, and the
  // manual_reset and initial_state requested here are ignored.
  if (auto object = names.find(parsed->key)) {
    if (!std::dynamic_pointer_cast<Event>(object)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    const HANDLE handle = handles::insert(object);
    SetLastError(ERROR_ALREADY_EXISTS);
    return handle;
  }
  auto event = std::make_shared<Event>(manual_reset, initial_state);
  names.add(parsed->key, event);
  SetLastError(ERROR_SUCCESS);
  return handles::insert(event);
}

HANDLE open_event(const WCHAR* name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const auto parsed = parse_object_name(wview(name));
  if (!parsed) return nullptr;
  auto& names = object_namespace();
  auto lock = names.lock();
  // The cast makes a name held by some other object type look the same as a missing name, so both
  // give ERROR_FILE_NOT_FOUND.
  auto event = std::dynamic_pointer_cast<Event>(names.find(parsed->key));
  if (!event) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return handles::insert(event);
}

BOOL set_event(HANDLE handle, bool signalled) {
  const auto event = handles::get<Event>(handle);
  if (!event) return FALSE;
  // set must run with the kernel lock held.
  auto lock = kernel_lock();
  event->set(signalled);
  return TRUE;
}

}  // namespace
}  // namespace vwin::sync

extern "C" {

HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName) {
  // The ANSI name is converted and then takes the same path as CreateEventW.
  const vwin::WideArg name(lpName);
  return vwin::sync::create_event(bManualReset, bInitialState, name.get());
}

HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCWSTR lpName) {
  return vwin::sync::create_event(bManualReset, bInitialState, lpName);
}

// The access and inheritance arguments are ignored, so any handle opened here can do everything.
HANDLE WINAPI OpenEventA(DWORD, BOOL, LPCSTR lpName) {
  const vwin::WideArg name(lpName);
  return vwin::sync::open_event(name.get());
}

HANDLE WINAPI OpenEventW(DWORD, BOOL, LPCWSTR lpName) {
  return vwin::sync::open_event(lpName);
}

BOOL WINAPI SetEvent(HANDLE hEvent) {
  return vwin::sync::set_event(hEvent, true);
}

BOOL WINAPI ResetEvent(HANDLE hEvent) {
  return vwin::sync::set_event(hEvent, false);
}

}  // extern "C"
