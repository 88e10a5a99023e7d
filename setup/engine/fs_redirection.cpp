/*
 * Turns WOW64 file-system redirection off for the lifetime of an object, and only when asked for
 * 64-bit Windows. Both functions are looked up by name, and the revert pointer is kept only once
 * disabling succeeded, so the destructor undoes exactly what the constructor did.
 */
#include "fs_redirection.h"

#include "fixed_texts.h"
#include "libloaderapi.h"

FsRedirectionOff::FsRedirectionOff(bool windows64) {
  if (!windows64) return;
  HMODULE kernel = LoadLibraryA("Kernel32.dll");
  auto disable = kernel ? reinterpret_cast<BOOL(WINAPI*)(PVOID*)>(
                              reinterpret_cast<void*>(GetProcAddress(kernel, "Wow64DisableWow64FsRedirection")))
                        : nullptr;
  revert_ = kernel ? reinterpret_cast<BOOL(WINAPI*)(PVOID)>(
                         reinterpret_cast<void*>(GetProcAddress(kernel, "Wow64RevertWow64FsRedirection")))
                   : nullptr;
  if (kernel) FreeLibrary(kernel);
  if (!kernel || !disable || !revert_) {
    // The first missing piece decides the result: Kernel32 is checked before the disable function,
    // and the disable function before the revert function.
    result_ = !kernel ? Result::NoKernel32 : !disable ? Result::NoDisable : Result::NoRevert;
    revert_ = nullptr;
    return;
  }
  if (!disable(&oldValue_)) {
    result_ = Result::Failed;
    revert_ = nullptr;
    return;
  }
  result_ = Result::Off;
}

FsRedirectionOff::~FsRedirectionOff() {
  if (revert_) revert_(oldValue_);
}

const char* FsRedirectionOff::MissingText() const {
  switch (result_) {
    case Result::NoKernel32:
      return kTextCantLoadKernel32;
    case Result::NoDisable:
      return kTextNoDisableRedirection;
    case Result::NoRevert:
      return kTextNoRevertRedirection;
    default:
      return nullptr;
  }
}
