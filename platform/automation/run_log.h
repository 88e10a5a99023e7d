// What happened in a run that no window shows: message boxes answered without a person, beeps, requests
// to bring windows of other processes forward. Kept for tests and UI scripts; printed on the error
// stream when VWIN_UI_LOG is set (vwin run sets it).
#pragma once

#include <string>
#include <vector>

#include "user/user.h"

namespace vwin::user {

// What the window system logs (log_event in user/user.h) comes here.
void append_event(const std::string& line);
std::vector<std::string> logged_events();
void clear_logged_events();

}  // namespace vwin::user
