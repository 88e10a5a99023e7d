// The user simulator: a person's actions as the input they make. Each action feeds keyboard and mouse
// input into the thread's queue and lets the thread's messages run until they are done (through
// IsDialogMessage for dialogs, as the programs' own loops do), so the windows get exactly the messages
// a person's action produces: WM_SETCURSOR and WM_MOUSEMOVE before a click, WM_LBUTTONDOWN/UP after hit
// testing, WM_KEYDOWN / WM_CHAR / WM_KEYUP through any subclassed procedure, the dialog manager's keys.
// An action that opens a modal dialog returns when that dialog has ended.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "winuser.h"

namespace vwin::user::sim {

// Processes the messages waiting in the thread's queue until it is empty.
void settle();

void move_to(POINT screen);
void click_at(POINT screen);
void double_click_at(POINT screen);
// The centre of a window's visible client area, in screen coordinates.
POINT center_of(HWND hwnd);
void click(HWND hwnd);
void double_click(HWND hwnd);
void hover(HWND hwnd);

void key_down(UINT vk);
void key_up(UINT vk);
// Presses and releases a key, with modifier keys (VK_SHIFT, VK_CONTROL, VK_MENU) held around it.
void press(UINT vk, std::initializer_list<UINT> modifiers = {});
// Types text into the focus window, character by character, with Shift where a character needs it.
void type(std::u16string_view text);
// Clicks into an edit (after its text) when it does not have the focus, then types.
void type_into(HWND edit, std::u16string_view text);

// Selects an item of a list box or combo box as the mouse does (dropping the combo's list, scrolling
// the item into view, clicking it). False when there is no such item.
bool select_item(HWND control, int index);
bool select_item(HWND control, std::u16string_view text);
// Clicks a check box or radio button until its state is the one asked for; false if it never gets there.
bool set_checked(HWND button, UINT state);
// Presses the left button at `from`, moves there with it held in a few steps, releases it at `to`.
void drag(POINT from, POINT to);
// Drags a trackbar's thumb until the trackbar shows `position` (finishing with arrow keys where no pixel
// gives the position); false when it cannot get there.
bool drag_trackbar(HWND trackbar, int position);
// Clicks the tab titled `title` (& ignored) of the window's visible tab control; false when there is none.
bool select_tab(HWND window, std::u16string_view title);

// Menus. A right click on a window (at its centre, or at a screen point): the window gets
// WM_RBUTTONDOWN/UP and then WM_CONTEXTMENU. A shortcut menu it opens runs its own loop, so the choice
// is made from inside that loop (the next script line, or a step run by the idle hook).
void right_click_at(POINT screen);
void right_click(HWND hwnd);
// In the open menu: moves the highlight to the item with this text (& and accelerators ignored) with
// the arrow keys and presses Enter; "Sub>Item" opens a submenu first. False when no menu is open or
// there is no such usable item.
bool choose_menu_item(std::u16string_view path);
// Closes the open menu with Escape, choosing nothing.
bool dismiss_menu();
// Opens the window's system menu with Alt+Space and chooses the item with this text; the window gets
// WM_SYSCOMMAND with its id. False when the window has no system menu or no such usable item.
bool choose_system_menu_item(HWND window, std::u16string_view text);

// What the person picks in the next file-open dialog (a path, or nullopt to cancel; `file_type` chooses
// the type first, by its index from 1 or its description) and in the next folder browser.
void answer_file_dialog(std::optional<std::u16string> path, std::u16string file_type = {});
void answer_folder_dialog(std::optional<std::u16string> path);

}  // namespace vwin::user::sim
