// The handle maps: window objects attached to windows (shared by every thread, as a worker may look up
// the dialog it reports to), and temporary objects for windows without one, kept per thread.
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "base/codepage.h"
#include "classlib/internal.h"

namespace vwin::classlib {
namespace {

struct Permanent {
  std::mutex mutex;
  std::unordered_map<HWND, CWnd*> objects;
};

Permanent& permanent() {
  static Permanent instance;
  return instance;
}

// Temporary objects stay until their window is gone; a sweep drops those of destroyed windows.
constexpr std::size_t kSweepAt = 64;

template <typename Object, typename Handle, typename Alive>
Object* temporary(std::map<Handle, std::unique_ptr<Object>>& table, Handle handle, Alive alive) {
  auto it = table.find(handle);
  if (it != table.end()) return it->second.get();
  if (table.size() >= kSweepAt) std::erase_if(table, [&](const auto& entry) { return !alive(entry.first); });
  auto object = std::make_unique<Object>();
  Object* raw = object.get();
  table.emplace(handle, std::move(object));
  return raw;
}

thread_local CurrentMessage t_current;

}  // namespace

void attach_object(HWND hwnd, CWnd* object) {
  std::lock_guard lock(permanent().mutex);
  permanent().objects[hwnd] = object;
}

void detach_object(HWND hwnd) {
  std::lock_guard lock(permanent().mutex);
  permanent().objects.erase(hwnd);
}

CWnd* permanent_object(HWND hwnd) {
  std::lock_guard lock(permanent().mutex);
  auto it = permanent().objects.find(hwnd);
  return it == permanent().objects.end() ? nullptr : it->second;
}

CurrentMessage& current_message() {
  return t_current;
}

std::u16string wide(const std::string& text) {
  return ansi_to_wide(text);
}

std::string narrow(const std::u16string& text) {
  return wide_to_ansi(text);
}

}  // namespace vwin::classlib

using namespace vwin::classlib;

namespace {

// A temporary window object: a handle without message routing; it never destroys its window.
class TemporaryWnd : public CWnd {};

thread_local std::map<HWND, std::unique_ptr<TemporaryWnd>> t_windows;
thread_local std::map<HDC, std::unique_ptr<CDC>> t_dcs;
thread_local std::map<HMENU, std::unique_ptr<CMenu>> t_menus;

}  // namespace

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  if (CWnd* object = permanent_object(hwnd)) return object;
  CWnd* object = temporary(t_windows, hwnd, [](HWND handle) { return ::IsWindow(handle) != FALSE; });
  object->m_hWnd = hwnd;
  return object;
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  return hwnd ? permanent_object(hwnd) : nullptr;
}

CDC* CDC::FromHandle(HDC dc) {
  if (!dc) return nullptr;
  // A DC handle is only used while the message that gave it is handled; older entries are dropped.
  CDC* object = temporary(t_dcs, dc, [](HDC) { return false; });
  object->m_hDC = dc;
  return object;
}

CMenu* CMenu::FromHandle(HMENU menu) {
  if (!menu) return nullptr;
  CMenu* object = temporary(t_menus, menu, [](HMENU handle) { return ::IsMenu(handle) != FALSE; });
  object->m_hMenu = menu;
  return object;
}
