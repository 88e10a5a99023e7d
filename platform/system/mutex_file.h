// The cross-process side of a named mutex: a lock file in the machine's state folder, locked with open
// file description locks so that the kernel drops them when the process holding them dies.
//
// Byte 0 is locked shared by every process that has the mutex open (the mutex exists while anyone
// holds it); byte 1 is locked exclusively by the process whose thread owns the mutex; byte 2 holds 1
// while the mutex is owned, so that the next owner learns that a dead process abandoned it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "windef.h"

namespace vwin::sync {

class MutexFile {
 public:
  enum class Join { created, opened };

  // Joins the mutex of the lock file: creates it when no process has it open (create = true) or fails
  // with ERROR_FILE_NOT_FOUND (create = false). Sets the last error on failure.
  static std::unique_ptr<MutexFile> join(const std::filesystem::path& file, bool create, Join& how);
  ~MutexFile();
  MutexFile(const MutexFile&) = delete;
  MutexFile& operator=(const MutexFile&) = delete;

  // Takes ownership for this process without blocking; nullopt when another process owns it, else
  // whether its previous owner died owning it.
  std::optional<bool> try_own();
  // Gives ownership up; `abandoned` leaves the mark for the next owner.
  void disown(bool abandoned);

 private:
  explicit MutexFile(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace vwin::sync
