// ShellExecute. Without a desktop to show things on, a web address, a document or a folder is recorded
// as opened (the machine's record and the run log) rather than handed to a browser or a viewer; a
// program of the machine (a file under drive_c whose host file may be executed) is really started, with
// its parameters split into an argument vector as programs read their command lines.
#include <unistd.h>

#include <filesystem>

#include "base/base.h"
#include "errhandlingapi.h"
#include "machine/machine.h"
#include "shell/command_line.h"
#include "shell/started_programs.h"
#include "shellapi.h"
#include "user/user.h"
#include "winerror.h"

namespace vwin::shell {
namespace {

namespace fs = std::filesystem;
using user::OpenedKind;

// Returned on success; callers of ShellExecute treat any value above 32 as success.
constexpr INT_PTR kSuccess = 42;

HINSTANCE result(INT_PTR value) {
  return reinterpret_cast<HINSTANCE>(value);
}

// Sets the thread's last error and returns the SE_ERR-style code as the HINSTANCE.
HINSTANCE failure(INT_PTR value, DWORD error) {
  SetLastError(error);
  return result(value);
}

bool starts_with_nocase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && iequals(text.substr(0, prefix.size()), prefix);
}

bool is_web_address(std::u16string_view file) {
  return starts_with_nocase(file, u"http://") || starts_with_nocase(file, u"https://") ||
         starts_with_nocase(file, u"mailto:");
}

// Relative means no drive letter and no leading backslash or slash.
bool is_relative(std::u16string_view path) {
  return !(path.size() >= 2 && path[1] == u':') && !(!path.empty() && (path[0] == u'\\' || path[0] == u'/'));
}

// An extension counts only after the last separator, so "dir.d\\x" has none.
bool has_extension(std::u16string_view path) {
  const auto dot = path.find_last_of(u'.');
  return dot != std::u16string_view::npos && path.find_first_of(u"\\/", dot) == std::u16string_view::npos;
}

bool is_program_name(std::u16string_view path) {
  const auto dot = path.find_last_of(u'.');
  if (dot == std::u16string_view::npos) return false;
  const auto extension = path.substr(dot);
  return iequals(extension, u".exe") || iequals(extension, u".com") || iequals(extension, u".bat") ||
         iequals(extension, u".cmd");
}

// The full path of an existing file or folder, with its names as they are on disk.
std::optional<std::u16string> existing(std::u16string_view path) {
  // Existence is checked on the host file, and the result uses the names as they are on disk,
  // falling back to the full path when none is found.
  auto full = full_path(path);
  if (!full) return std::nullopt;
  auto host = host_path(*full, PathLimit::none);
  std::error_code ignored;
  if (!host || !fs::exists(*host, ignored)) return std::nullopt;
  return windows_path_of(*host).value_or(*full);
}

// The file a name stands for: joined to the given directory when relative; a bare name is also looked
// for in the current, system and Windows folders, with ".exe" added when it has no extension.
std::optional<std::u16string> find_file(std::u16string_view file, std::u16string_view directory) {
  const bool relative = is_relative(file);
  std::vector<std::u16string> folders;
  if (relative && !directory.empty()) folders.push_back(std::u16string(directory));
  // Only a bare name with no separator is also looked for in the current, system and Windows
  // folders, after the given directory.
  if (relative && file.find_first_of(u"\\/") == std::u16string_view::npos) {
    folders.push_back(current_directory());
    folders.push_back(machine().system_dir());
    folders.push_back(machine().windows_dir());
  }
  // An absolute path, or a relative one with a separator and no directory, is looked up as given.
  if (folders.empty()) return existing(file);
  for (const auto& folder : folders) {
    // No extra backslash is added when the folder already ends with one, such as a drive root.
    const std::u16string joined = folder + (folder.ends_with(u'\\') ? u"" : u"\\") + std::u16string(file);
    if (auto found = existing(joined)) return found;
    // A name without an extension is also tried with ".exe", so "notepad" can find "notepad.exe".
    if (!has_extension(file))
      if (auto found = existing(joined + u".exe")) return found;
  }
  return std::nullopt;
}

// Chooses SE_ERR_FNF when the folder that would hold the file exists, and SE_ERR_PNF otherwise.
HINSTANCE not_found(std::u16string_view file, std::u16string_view directory) {
  const std::u16string joined = is_relative(file) && !directory.empty()
                                    ? std::u16string(directory) + u"\\" + std::u16string(file)
                                    : std::u16string(file);
  const auto full = full_path(joined);
  const auto slash = full ? full->find_last_of(u'\\') : std::u16string::npos;
  // The floor of 3 keeps the drive root for a file at the root: for "C:\x.txt" the slash is at 2,
  // so "C:\" is checked.
  const bool folder_exists =
      slash != std::u16string::npos && existing(full->substr(0, std::max<std::size_t>(slash, 3)));
  return folder_exists ? failure(SE_ERR_FNF, ERROR_FILE_NOT_FOUND) : failure(SE_ERR_PNF, ERROR_PATH_NOT_FOUND);
}

HINSTANCE record(OpenedKind kind, std::u16string_view verb, std::u16string target) {
  user::record_shell_opening(user::ShellOpening{kind, std::u16string(verb), std::move(target), {}, {}});
  return result(kSuccess);
}

HINSTANCE start(std::u16string_view verb, const std::u16string& program, const fs::path& host,
                std::u16string_view parameters, std::u16string_view directory) {
  // With no directory given, the program starts in the current directory.
  const auto folder = directory.empty() ? std::optional<std::u16string>(current_directory()) : full_path(directory);
  const auto host_folder = folder ? host_path(*folder, PathLimit::none) : std::nullopt;
  std::error_code ignored;
  if (!host_folder || !fs::is_directory(*host_folder, ignored)) return failure(SE_ERR_PNF, ERROR_PATH_NOT_FOUND);
  // The parameters become an argument vector by the same rules programs use to read their command
  // lines.
  ProgramStart request{host, program, split_arguments(parameters), *host_folder, *folder};
  const StartResult started = start_program(request);
  // Start errors are errno values mapped to ShellExecute codes; any other nonzero error counts as
  // a bad program format.
  if (started.error == EACCES) return failure(SE_ERR_ACCESSDENIED, ERROR_ACCESS_DENIED);
  if (started.error == ENOMEM) return failure(SE_ERR_OOM, ERROR_NOT_ENOUGH_MEMORY);
  if (started.error) return failure(ERROR_BAD_FORMAT, ERROR_BAD_EXE_FORMAT);
  user::record_shell_opening(
      user::ShellOpening{OpenedKind::program, std::u16string(verb), program, request.arguments, request.directory});
  return result(kSuccess);
}

}  // namespace

HINSTANCE shell_execute(std::u16string_view verb, std::u16string_view file, std::u16string_view parameters,
                        std::u16string_view directory) {
  // An empty verb counts as "open", compared without regard to case.
  const bool open = verb.empty() || iequals(verb, u"open");
  if (file.empty()) return failure(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
  // Web addresses are recorded only for open; any other verb has no association.
  if (is_web_address(file))
    return open ? record(OpenedKind::web_address, verb, std::u16string(file))
                : failure(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
  const auto found = find_file(file, directory);
  if (!found) return not_found(file, directory);
  const auto host = host_path(*found, PathLimit::none);
  std::error_code ignored;
  // Folders are recorded for open or explore only.
  if (fs::is_directory(*host, ignored))
    return open || iequals(verb, u"explore") ? record(OpenedKind::folder, verb, *found)
                                             : failure(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
  // Executable means a regular host file that the host process may execute.
  const bool executable = fs::is_regular_file(*host, ignored) && access(host->c_str(), X_OK) == 0;
  if (executable && (open || iequals(verb, u"runas"))) return start(verb, *found, *host, parameters, directory);
  // A program name that cannot run fails as a bad format under open, so it is never recorded as a
  // document.
  if (executable || is_program_name(*found))
    return open ? failure(ERROR_BAD_FORMAT, ERROR_BAD_EXE_FORMAT) : failure(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
  // Anything else is recorded as a document opened, and only for open.
  return open ? record(OpenedKind::document, verb, *found) : failure(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
}

}  // namespace vwin::shell

extern "C" {

HINSTANCE WINAPI ShellExecuteW(HWND, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory,
                               INT) {
  return vwin::shell::shell_execute(vwin::wview(lpOperation), vwin::wview(lpFile), vwin::wview(lpParameters),
                                    vwin::wview(lpDirectory));
}

HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                               INT nShowCmd) {
  // Each ANSI argument is converted to UTF-16 so the wide entry point does all the work.
  const vwin::WideArg operation(lpOperation), file(lpFile), parameters(lpParameters), directory(lpDirectory);
  return ShellExecuteW(hwnd, operation.get(), file.get(), parameters.get(), directory.get(), nShowCmd);
}

}  // extern "C"
