/*
 * Keeps the common dialogs' extended error in a per-thread variable, which CommDlgExtendedError
 * returns.
 */
#include "comdlg/extended_error.h"

#include "commdlg.h"

namespace vwin::comdlg {
namespace {

thread_local DWORD t_extended_error = 0;

}  // namespace

void set_extended_error(DWORD code) {
  t_extended_error = code;
}

}  // namespace vwin::comdlg

extern "C" DWORD WINAPI CommDlgExtendedError() {
  return vwin::comdlg::t_extended_error;
}
