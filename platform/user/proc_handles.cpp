/*
 * Gives a window procedure a handle value in the range kHandleBase to kHandleBase + kHandleCount
 * when a caller of the other charset asks for it, and turns such values back into the procedure
 * with its charset. Handles index a process-wide table that only grows and is searched under the
 * user lock. The same procedure and charset always get the same handle.
 */
#include <vector>

#include "user/user_lock.h"
#include "user/window_proc.h"

namespace vwin::user {
namespace {

// Proc handles are small values in a range no code lives at.
constexpr ULONG_PTR kHandleBase = 0xFFFF0000;
constexpr ULONG_PTR kHandleCount = 0x10000;

std::vector<ProcRef>& handle_table() {
  static std::vector<ProcRef> table;
  return table;
}

}  // namespace

WNDPROC proc_value_for(const ProcRef& proc, Charset wanted) {
  // Null procedures and callers of the same charset get the raw pointer.
  if (!proc.proc || proc.charset == wanted) return proc.proc;
  UserLock lock(user_mutex());
  auto& table = handle_table();
  std::size_t index = 0;
  while (index < table.size() && (table[index].proc != proc.proc || table[index].charset != proc.charset)) ++index;
  if (index == table.size()) {
    // When the table holds 65536 entries, the raw pointer is returned instead of a handle.
    if (table.size() >= kHandleCount) return proc.proc;
    table.push_back(proc);
  }
  // Index 2 gives 0xFFFF0002.
  return reinterpret_cast<WNDPROC>(kHandleBase + index);
}

ProcRef proc_from_value(WNDPROC value, Charset caller) {
  const auto raw = reinterpret_cast<ULONG_PTR>(value);
  // A value in the range whose index is in the table yields the stored procedure and charset.
  if (raw >= kHandleBase && raw < kHandleBase + kHandleCount) {
    UserLock lock(user_mutex());
    const auto& table = handle_table();
    if (raw - kHandleBase < table.size()) return table[raw - kHandleBase];
  }
  // Anything else is taken as a plain procedure of the caller's charset.
  return ProcRef{value, caller};
}

}  // namespace vwin::user
