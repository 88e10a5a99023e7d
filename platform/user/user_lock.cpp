/*
 * Provides the single recursive mutex behind UserLock, made on first use.
 */
#include "user/user_lock.h"

namespace vwin::user {

std::recursive_mutex& user_mutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

}  // namespace vwin::user
