// File-system redirection turned off for a scope on 64-bit Windows, through the functions looked up by
// name in Kernel32.dll (older Windows lacks them). Reverted when the scope ends, on every path.
#pragma once

#include "windef.h"

class FsRedirectionOff {
 public:
  enum class Result { Off, NotNeeded, NoKernel32, NoDisable, NoRevert, Failed };
  // Turns redirection off when `windows64`; result() says what happened.
  explicit FsRedirectionOff(bool windows64);
  ~FsRedirectionOff();
  FsRedirectionOff(const FsRedirectionOff&) = delete;
  FsRedirectionOff& operator=(const FsRedirectionOff&) = delete;

  Result result() const { return result_; }
  // The fixed text for a missing library or function; nullptr otherwise.
  const char* MissingText() const;
  bool ok() const { return result_ == Result::Off || result_ == Result::NotNeeded; }

 private:
  Result result_ = Result::NotNeeded;
  PVOID oldValue_ = nullptr;
  BOOL(WINAPI* revert_)(PVOID) = nullptr;
};
