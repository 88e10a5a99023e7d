// SHBrowseForFolder without a person at the machine: the browser is logged (title, flags, root) and
// answered by the answer queued for it (a UI script line or the simulator), as a person would choose a
// folder in its tree: an existing folder (or, with BIF_BROWSEINCLUDEFILES, a file) below the root. An
// answer the tree could not give is refused, which fails the script at the answer's line, and the
// browser ends as cancelled. With no answer queued the browser is cancelled. The browser has no window,
// so its callback is not called.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "base/base.h"
#include "machine/machine.h"
#include "shell/item_lists.h"
#include "shlobj.h"
#include "user/user.h"

namespace vwin::shell {
namespace {

namespace fs = std::filesystem;
using user::CommonDialogAnswer;

struct BrowseRequest {
  std::u16string title;
  UINT flags = 0;
  std::optional<std::u16string> root;  // nullopt: the whole machine
};

std::string flags_text(UINT flags) {
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "0x%08X", flags);
  return buffer;
}

bool is_below(std::u16string_view path, std::u16string_view root) {
  if (!iequals(path.substr(0, std::min(path.size(), root.size())), root) || path.size() < root.size()) return false;
  return path.size() == root.size() || root.ends_with(u'\\') || path[root.size()] == u'\\';
}

// Why the tree could not give the answer; empty when it could.
std::string refusal(const BrowseRequest& request, const std::optional<std::u16string>& full) {
  if (!full) return "the folder browser cannot reach that path";
  const auto host = host_path(*full, PathLimit::none);
  std::error_code ignored;
  const std::string name = "\"" + to_utf8(*full) + "\"";
  if (!host || !fs::exists(*host, ignored)) return "the folder browser has no folder " + name;
  if (!fs::is_directory(*host, ignored) && !(request.flags & BIF_BROWSEINCLUDEFILES))
    return name + " is a file, and the folder browser shows only folders";
  if (request.root && !is_below(*full, *request.root))
    return name + " is not below the browser's root \"" + to_utf8(*request.root) + "\"";
  return {};
}

std::u16string display_name(std::u16string_view path) {
  if (path.size() <= 3) return u"Local Disk (" + std::u16string(path.substr(0, 2)) + u")";
  return std::u16string(path.substr(path.find_last_of(u'\\') + 1));
}

std::optional<std::u16string> full_answer(const BrowseRequest& request, std::u16string_view answer) {
  const bool relative =
      !(answer.size() >= 2 && answer[1] == u':') && !answer.starts_with(u'\\') && !answer.starts_with(u'/');
  if (relative && request.root) return full_path(*request.root + u"\\" + std::u16string(answer));
  return full_path(answer);
}

// The folder chosen, as a full path; nullopt when the browser was cancelled.
std::optional<std::u16string> browse_for_folder(const BrowseRequest& request) {
  user::log_event("folder dialog: title=\"" + to_utf8(request.title) + "\" flags=" + flags_text(request.flags) +
                  (request.root ? " root=\"" + to_utf8(*request.root) + "\"" : std::string()));
  const std::optional<CommonDialogAnswer> answer =
      user::take_common_dialog_answer(user::CommonDialogKind::browse_folder);
  if (!answer || !answer->path) {
    user::log_event(answer ? "folder dialog cancelled" : "folder dialog: no answer queued; cancelled");
    return std::nullopt;
  }
  const auto full = full_answer(request, *answer->path);
  if (const std::string reason = refusal(request, full); !reason.empty()) {
    user::report_refused_answer(*answer, reason);
    user::log_event("folder dialog cancelled");
    return std::nullopt;
  }
  // The tree shows the names as they are on disk.
  const auto chosen = windows_path_of(*host_path(*full, PathLimit::none)).value_or(*full);
  user::log_event("folder dialog answered: " + to_utf8(chosen));
  return chosen;
}

PIDLIST_ABSOLUTE browse(const BrowseRequest& request, const std::function<void(std::u16string_view)>& set_name) {
  const auto chosen = browse_for_folder(request);
  if (!chosen) return nullptr;
  set_name(display_name(*chosen));
  return make_item_list(*chosen);
}

}  // namespace
}  // namespace vwin::shell

extern "C" {

PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderW(LPBROWSEINFOW lpbi) {
  using namespace vwin::shell;
  if (!lpbi) return nullptr;
  BrowseRequest request{std::u16string(vwin::wview(lpbi->lpszTitle)), lpbi->ulFlags, std::nullopt};
  if (lpbi->pidlRoot && !(request.root = path_of_item_list(lpbi->pidlRoot))) return nullptr;
  return browse(request, [&](std::u16string_view name) {
    if (lpbi->pszDisplayName) vwin::copy_truncated(name, lpbi->pszDisplayName, MAX_PATH);
  });
}

PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderA(LPBROWSEINFOA lpbi) {
  using namespace vwin::shell;
  if (!lpbi) return nullptr;
  BrowseRequest request{lpbi->lpszTitle ? vwin::ansi_to_wide(lpbi->lpszTitle) : u"", lpbi->ulFlags, std::nullopt};
  if (lpbi->pidlRoot && !(request.root = path_of_item_list(lpbi->pidlRoot))) return nullptr;
  return browse(request, [&](std::u16string_view name) {
    if (!lpbi->pszDisplayName) return;
    std::string text = vwin::wide_to_ansi(name);
    text.resize(std::min<std::size_t>(text.size(), MAX_PATH - 1));
    std::memcpy(lpbi->pszDisplayName, text.c_str(), text.size() + 1);
  });
}

}  // extern "C"
