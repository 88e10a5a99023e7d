/*
 * Helpers shared by the common control tests. DialogTemplate builds a template as a vector of
 * WORDs and raises the header's item count as each item is appended. Person pushes mouse and key
 * events, in screen coordinates, into the window system's input queue; they become messages only
 * when settle or a modal loop pumps the queue. Script installs itself as the thread queue's idle
 * hook, so its steps run while a modal loop waits. ComctlTest registers a parent class whose
 * procedure appends notifications to the static `seen` log, which SetUp empties, and creates that
 * parent on first use.
 */
#include "comctl_test.h"

#include <cstring>
#include <sstream>

#include "user/user.h"

namespace vwin::comctl::testing {

// The header starts with no items; item() raises cdit each time it appends one. The header's size
// must be a whole number of WORDs for the copy to fill `words_` exactly.
DialogTemplate::DialogTemplate(DWORD style, std::u16string_view title, short cx, short cy) {
  DLGTEMPLATE header{style, 0, 0, 0, 0, cx, cy};
  words_.resize(sizeof(header) / sizeof(WORD));
  std::memcpy(words_.data(), &header, sizeof(header));
  words_.push_back(0);  // no menu
  words_.push_back(0);  // the dialog class
  text(title);
}

// Writes the string's UTF-16 units followed by a terminating zero; an empty string leaves just the
// zero.
void DialogTemplate::text(std::u16string_view value) {
  words_.insert(words_.end(), value.begin(), value.end());
  words_.push_back(0);
}

// Pads to an even number of words so that the next item starts on a DWORD boundary within the
// template, as the dialog template format requires.
void DialogTemplate::align() {
  if (words_.size() % 2) words_.push_back(0);
}

DialogTemplate& DialogTemplate::item(std::u16string_view class_name, std::u16string_view title, WORD id, DWORD style,
                                     short x, short y, short cx, short cy) {
  align();
  // Every item gets WS_CHILD and WS_VISIBLE on top of the given style.
  DLGITEMTEMPLATE item{static_cast<DWORD>(WS_CHILD | WS_VISIBLE | style), 0, x, y, cx, cy, id};
  const std::size_t at = words_.size();
  words_.resize(at + sizeof(item) / sizeof(WORD));
  std::memcpy(words_.data() + at, &item, sizeof(item));
  text(class_name);
  text(title);
  words_.push_back(0);  // no creation data
  // The header pointer is taken only now, because each resize or push_back may reallocate `words_`
  // and leave an earlier pointer dangling.
  auto* header = reinterpret_cast<DLGTEMPLATE*>(words_.data());
  ++header->cdit;
  return *this;
}

namespace {

POINT on_screen(HWND hwnd, POINT client) {
  ClientToScreen(hwnd, &client);
  return client;
}

// Only the kind and the point are set; the event's other fields keep their defaults.
void mouse(user::InputKind kind, HWND hwnd, POINT client) {
  user::InputEvent event;
  event.kind = kind;
  event.point = on_screen(hwnd, client);
  user::push_input(event);
}

}  // namespace

void Person::move_to(HWND hwnd, POINT client) {
  mouse(user::InputKind::mouse_move, hwnd, client);
}
void Person::press(HWND hwnd, POINT client) {
  mouse(user::InputKind::button_down, hwnd, client);
}
void Person::release(HWND hwnd, POINT client) {
  mouse(user::InputKind::button_up, hwnd, client);
}

// Moving first puts the pointer over the target before the button goes down, as a real click
// would.
void Person::click(HWND hwnd, POINT client) {
  move_to(hwnd, client);
  press(hwnd, client);
  release(hwnd, client);
}

void Person::click_center(HWND hwnd) {
  RECT rect{};
  GetClientRect(hwnd, &rect);
  click(hwnd, POINT{rect.right / 2, rect.bottom / 2});
}

// The extra move to the midpoint makes the window see the pointer travel while the button is held.
void Person::drag(HWND hwnd, POINT from, POINT to) {
  move_to(hwnd, from);
  press(hwnd, from);
  move_to(hwnd, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
  move_to(hwnd, to);
  release(hwnd, to);
}

// A key press is a down event followed by an up event, with no character attached.
void Person::key(UINT vk) {
  for (const auto kind : {user::InputKind::key_down, user::InputKind::key_up}) {
    user::InputEvent event;
    event.kind = kind;
    event.vk = vk;
    user::push_input(event);
  }
}

void Person::type(std::u16string_view text) {
  for (char16_t c : text)
    for (const auto kind : {user::InputKind::key_down, user::InputKind::key_up}) {
      user::InputEvent event;
      event.kind = kind;
      event.vk = VK_PACKET;
      event.character = c;
      user::push_input(event);
    }
}

// Loops until the queue is empty, so messages posted while dispatching are handled in the same
// call.
void Person::settle() {
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The hook captures `this`, which is why copying is deleted; the queue receives the result of
// run_step.
Script::Script(std::vector<std::function<void()>> steps) : steps_(std::move(steps)) {
  user::this_queue().idle_hook = [this] { return run_step(); };
}

// Clearing the hook keeps the queue from calling into a Script that no longer exists.
Script::~Script() {
  user::this_queue().idle_hook = nullptr;
}

// Each idle call runs one step and returns true. After the steps run out, every call records a
// failure. The first three calls also end the active window with -2, and the fourth returns false
// because the counter then exceeds 3.
bool Script::run_step() {
  if (next_ < steps_.size()) {
    steps_[next_++]();
    return true;
  }
  // The script is over but a dialog still waits: close the active one, then give up on it.
  ADD_FAILURE() << "the script ended while a dialog was still open";
  if (++idle_after_end_ > 3) return false;
  if (HWND active = GetActiveWindow()) EndDialog(active, -2);
  return true;
}

// The code is printed as an int, so notification codes defined as negative offsets read as
// negative numbers.
std::string describe(const std::vector<Seen>& seen) {
  std::ostringstream out;
  for (const Seen& entry : seen)
    out << "{" << std::hex << entry.message << ", " << std::dec << static_cast<int>(entry.code) << ", " << entry.value
        << "} ";
  return out.str();
}

std::vector<Seen> ComctlTest::seen;
LRESULT ComctlTest::answer_selchanging = FALSE;

namespace {

// For WM_NOTIFY it records the code, plus iPos for UDN_DELTAPOS, and answers TCN_SELCHANGING with
// the value a test set. For scroll messages it records the request code and the position, read as
// a signed short.
LRESULT CALLBACK recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lparam);
    int value = 0;
    if (header->code == UDN_DELTAPOS) value = reinterpret_cast<const NMUPDOWN*>(lparam)->iPos;
    ComctlTest::seen.push_back(Seen{message, header->code, value});
    return header->code == TCN_SELCHANGING ? ComctlTest::answer_selchanging : 0;
  }
  if (message == WM_HSCROLL || message == WM_VSCROLL) {
    ComctlTest::seen.push_back(Seen{message, LOWORD(wparam), static_cast<short>(HIWORD(wparam))});
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

// Both statics are reset on every test, so each test sees only its own notifications and answer.
void ComctlTest::SetUp() {
  MachineTest::SetUp();
  seen.clear();
  answer_selchanging = FALSE;
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = recording_proc;
  window_class.lpszClassName = u"RecordingParent";
  RegisterClassExW(&window_class);
}

// The parent is destroyed before the machine is torn down.
void ComctlTest::TearDown() {
  if (parent_) DestroyWindow(parent_);
  MachineTest::TearDown();
}

// The parent is created on first use, made active and settled, so its creation messages are
// handled before the test goes on.
HWND ComctlTest::parent() {
  if (!parent_) {
    parent_ = CreateWindowExW(0, u"RecordingParent", u"Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                              nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(parent_);
    Person::settle();
  }
  return parent_;
}

// The id travels in the HMENU argument, as Win32 expects for child windows; settling finishes the
// child's creation messages.
HWND ComctlTest::child(LPCWSTR class_name, DWORD style, int x, int y, int cx, int cy, int id, LPCWSTR text) {
  HWND hwnd = CreateWindowExW(0, class_name, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  Person::settle();
  return hwnd;
}

}  // namespace vwin::comctl::testing
