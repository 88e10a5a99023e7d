// The screen and the sizes of the classic look: caption, borders, scroll bars, icons.
#pragma once

namespace vwin::user {

// The virtual screen the windows live on.
int screen_width();
int screen_height();
int system_metric(int index);

}  // namespace vwin::user
