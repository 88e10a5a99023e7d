/*
 * Answers the file-open dialog from a queued answer instead of a person. It logs what the dialog
 * shows, takes the answer, switches to any file type the answer names, and makes the path full. It
 * refuses the path when it breaks the type, folder or existence rules. A refusal is reported
 * against the answer and the dialog ends cancelled. An accepted path comes back with the file's
 * on-disk name when the file exists.
 */
#include "comdlg/file_dialog.h"

#include <cstdio>
#include <filesystem>

#include "base/base.h"
#include "commdlg.h"
#include "machine/machine.h"
#include "user/user.h"

namespace vwin::comdlg {
namespace {

namespace fs = std::filesystem;
using user::CommonDialogAnswer;

std::string in_quotes(std::u16string_view text) {
  return "\"" + to_utf8(text) + "\"";
}

std::string flags_text(DWORD flags) {
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "0x%08X", flags);
  return buffer;
}

// The type the dialog shows first: the custom one for index 0 when there is one, else the indexed one,
// else the first.
DWORD initial_type(const FileDialogRequest& request) {
  // Example: index 3 with two types falls back to type 1; with no types and no custom type the
  // result is 0.
  if (request.type_index == 0 && request.custom_type) return 0;
  if (request.type_index >= 1 && request.type_index <= request.types.size()) return request.type_index;
  return request.types.empty() ? 0 : 1;
}

const FileType* type_at(const FileDialogRequest& request, DWORD index) {
  // Index 0 is the custom type; an out-of-range index gives null, which makes refusal skip the
  // type check.
  if (index == 0) return request.custom_type ? &*request.custom_type : nullptr;
  return index <= request.types.size() ? &request.types[index - 1] : nullptr;
}

// The type a person picks in "Files of type", by its number from 1 or its description.
std::optional<DWORD> picked_type(const FileDialogRequest& request, std::u16string_view wanted) {
  const std::string digits = to_utf8(wanted);
  // An all-digit answer outside 1 to the type count is still tried as a description, matched
  // case-insensitively.
  if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos) {
    const auto index = static_cast<DWORD>(std::stoul(digits));
    if (index >= 1 && index <= request.types.size()) return index;
  }
  for (DWORD i = 1; i <= request.types.size(); ++i)
    if (iequals(request.types[i - 1].description, wanted)) return i;
  return std::nullopt;
}

std::optional<std::u16string> full_answer(const FileDialogRequest& request, std::u16string path) {
  // A path is relative when it has no drive letter and no leading slash; it is then joined to the
  // initial folder, or to the current one when none was given.
  const bool relative = !(path.size() >= 2 && path[1] == u':') && !path.starts_with(u'\\') && !path.starts_with(u'/');
  const std::u16string folder = request.initial_dir.empty() ? current_directory() : request.initial_dir;
  if (relative) path = folder + (folder.ends_with(u'\\') ? u"" : u"\\") + path;
  auto full = full_path(path);
  if (!full || request.default_extension.empty()) return full;
  const std::u16string_view name = std::u16string_view(*full).substr(full->find_last_of(u'\\') + 1);
  // The default extension is added only when the final name has no dot: "report" in C:\docs with
  // "txt" gives C:\docs\report.txt.
  if (name.find(u'.') == std::u16string_view::npos) *full += u"." + request.default_extension;
  return full;
}

// Why the dialog would not take the file; empty when it would.
std::string refusal(const FileDialogRequest& request, const std::u16string& full, DWORD type_index) {
  const std::u16string_view name = std::u16string_view(full).substr(full.find_last_of(u'\\') + 1);
  const FileType* type = type_at(request, type_index);
  // Checks run in the order type, folder, missing file, missing parent folder, so the first failed
  // rule is the reason given.
  if (type && !is_of_type(*type, name))
    return in_quotes(name) + " is not of the file type " + in_quotes(type->description) + " (" +
           to_utf8(type->patterns) + ")";
  const auto host = host_path(full, PathLimit::none);
  std::error_code ignored;
  if (host && fs::is_directory(*host, ignored)) return in_quotes(full) + " is a folder";
  // A path with no host path counts as missing; the error codes keep filesystem failures from
  // throwing.
  const bool file_exists = host && fs::exists(*host, ignored);
  if ((request.flags & OFN_FILEMUSTEXIST) && !file_exists) return "the file " + in_quotes(full) + " does not exist";
  if ((request.flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) &&
      !(host && fs::is_directory(host->parent_path(), ignored)))
    return "the folder of " + in_quotes(full) + " does not exist";
  return {};
}

void log_shown(const FileDialogRequest& request, DWORD type_index) {
  const FileType* type = type_at(request, type_index);
  user::log_event("file dialog: title=" + in_quotes(request.title.empty() ? u"Open" : request.title) +
                  " type=" + (type ? in_quotes(type->description + u" (" + type->patterns + u")") : "\"\"") +
                  " folder=" + in_quotes(request.initial_dir.empty() ? current_directory() : request.initial_dir) +
                  " flags=" + flags_text(request.flags));
}

// Reports the reason against the answer's script line, then ends the dialog as cancelled.
std::optional<FileDialogChoice> refuse(const CommonDialogAnswer& answer, const std::string& reason) {
  user::report_refused_answer(answer, reason);
  user::log_event("file dialog cancelled");
  return std::nullopt;
}

}  // namespace

std::optional<FileDialogChoice> run_file_dialog(const FileDialogRequest& request) {
  DWORD type_index = initial_type(request);
  log_shown(request, type_index);
  const std::optional<CommonDialogAnswer> answer = user::take_common_dialog_answer(user::CommonDialogKind::open_file);
  // An answer without a path counts as a cancel.
  if (!answer || !answer->path) {
    user::log_event(answer ? "file dialog cancelled" : "file dialog: no answer queued; cancelled");
    return std::nullopt;
  }
  if (!answer->file_type.empty()) {
    const auto picked = picked_type(request, answer->file_type);
    if (!picked) return refuse(*answer, "the file dialog has no file type " + in_quotes(answer->file_type));
    type_index = *picked;
  }
  const auto full = full_answer(request, *answer->path);
  if (!full) return refuse(*answer, "the file dialog cannot reach " + in_quotes(*answer->path));
  if (const std::string reason = refusal(request, *full, type_index); !reason.empty()) return refuse(*answer, reason);
  // A file picked from the list has its name as it is on disk.
  const auto host = host_path(*full, PathLimit::none);
  std::error_code ignored;
  const auto chosen = host && fs::exists(*host, ignored) ? windows_path_of(*host).value_or(*full) : *full;
  user::log_event("file dialog answered: " + to_utf8(chosen));
  return FileDialogChoice{chosen, type_index};
}

}  // namespace vwin::comdlg
