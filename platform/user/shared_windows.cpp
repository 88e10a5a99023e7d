/*
 * Shares the top-level windows of the machine's processes through one list file per process in the
 * machine's state directory. Each list starts with the process's start time, followed by one
 * tab-separated line per living top-level window. Readers reject a list whose start time no longer
 * matches the live process, and the file is then removed. Windows of other processes get local
 * handles from a table of (process id, handle) pairs, and looking one up rereads the lists every
 * time.
 */
#include "user/shared_windows.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "base/base.h"
#include "machine/machine.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_class.h"

namespace vwin::user {
namespace {

namespace fs = std::filesystem;

constexpr std::uintptr_t kForeignBase = 0x7F000000;

// The start time of a process, so that a list is not taken for a new process that reuses the id.
std::string process_start_time(DWORD pid) {
  // The command name in /proc/<pid>/stat may hold spaces or parentheses, so fields are split after
  // the last ')'; what follows is field 3, and the loop stops at field 22, the start time. A
  // missing process yields an empty string.
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int index = 3; index <= 22 && fields >> field; ++index)
    if (index == 22) return field;
  return {};
}

fs::path windows_dir() {
  return machine().state_dir() / "windows";
}

// Backslash, tab and newline are escaped because tabs separate fields and newlines separate lines.
std::string escape(const std::u16string& text) {
  std::string out;
  for (char c : to_utf8(text)) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

std::u16string unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash as the last character is kept as is, and an unknown escape gives the character
    // after the backslash.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
  }
  return to_utf16(out);
}

std::string list_of_this_process() {
  UserLock lock(user_mutex());
  std::ostringstream out;
  out << "start " << process_start_time(static_cast<DWORD>(getpid())) << "\n";
  WindowPtr desktop = find_window(desktop_window());
  for (HWND hwnd : desktop->children) {
    WindowPtr window = find_window(hwnd);
    if (!window || window->life != Life::alive) continue;
    out << reinterpret_cast<std::uintptr_t>(hwnd) << "\t" << ((window->style & WS_VISIBLE) ? 1 : 0) << "\t"
        << escape(window->window_class->name) << "\t" << escape(window->text) << "\n";
  }
  return out.str();
}

bool read_list(const fs::path& file, DWORD pid, std::vector<SharedWindow>& windows) {
  std::ifstream in(file);
  std::string line;
  // An empty file, a missing header or a start time different from the live process's rejects the
  // whole list.
  if (!std::getline(in, line) || line.rfind("start ", 0) != 0 || line.substr(6) != process_start_time(pid))
    return false;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string handle, visible, class_name, title;
    std::getline(fields, handle, '\t');
    std::getline(fields, visible, '\t');
    std::getline(fields, class_name, '\t');
    std::getline(fields, title);
    windows.push_back(SharedWindow{pid, std::stoull(handle), visible == "1", unescape(class_name), unescape(title)});
  }
  return true;
}

struct ForeignTable {
  std::mutex mutex;
  std::vector<std::pair<DWORD, std::uintptr_t>> entries;
};

ForeignTable& foreign_table() {
  static ForeignTable table;
  return table;
}

}  // namespace

void publish_shared_windows() {
  if (!process_attached()) return;
  std::error_code error;
  fs::create_directories(windows_dir(), error);
  const fs::path file = windows_dir() / (std::to_string(getpid()) + ".list");
  // The list changes with every window and dies with the process: replaced whole, never synced. When it
  // cannot be written, the old one goes, so that no process acts on windows that may be gone.
  if (write_file_atomically(file, list_of_this_process(), Durability::replace) != 0) fs::remove(file, error);
}

std::vector<SharedWindow> other_process_windows() {
  std::vector<SharedWindow> windows;
  if (!process_attached()) return windows;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(windows_dir(), error)) {
    if (entry.path().extension() != ".list") continue;
    const auto pid = static_cast<DWORD>(std::strtoul(entry.path().stem().c_str(), nullptr, 10));
    // A stem that is not a number parses as 0 and is skipped, like this process's own list.
    if (pid == static_cast<DWORD>(getpid()) || pid == 0) continue;
    if (!read_list(entry.path(), pid, windows)) fs::remove(entry.path(), error);
  }
  return windows;
}

HWND foreign_handle(const SharedWindow& window) {
  auto& table = foreign_table();
  std::lock_guard lock(table.mutex);
  const std::pair<DWORD, std::uintptr_t> key{window.process_id, window.handle};
  std::size_t index = 0;
  while (index < table.entries.size() && table.entries[index] != key) ++index;
  if (index == table.entries.size()) table.entries.push_back(key);
  return reinterpret_cast<HWND>(kForeignBase + index * 4);
}

bool is_foreign_handle(HWND hwnd) {
  const auto value = reinterpret_cast<std::uintptr_t>(hwnd);
  auto& table = foreign_table();
  std::lock_guard lock(table.mutex);
  // Only multiples of 4 at or above the base that fall inside the table count.
  return value >= kForeignBase && (value - kForeignBase) / 4 < table.entries.size() && value % 4 == 0;
}

std::optional<SharedWindow> foreign_window(HWND hwnd) {
  if (!is_foreign_handle(hwnd)) return std::nullopt;
  std::pair<DWORD, std::uintptr_t> key;
  {
    auto& table = foreign_table();
    std::lock_guard lock(table.mutex);
    key = table.entries[(reinterpret_cast<std::uintptr_t>(hwnd) - kForeignBase) / 4];
  }
  // Rereads every list, so the result is empty once the process has ended or no longer lists the
  // window.
  for (const SharedWindow& window : other_process_windows())
    if (window.process_id == key.first && window.handle == key.second) return window;
  return std::nullopt;
}

}  // namespace vwin::user
