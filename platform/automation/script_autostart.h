// Programs run by `vwin run PROGRAM --script FILE` get the script through the environment: VWIN_SCRIPT
// names it and VWIN_SCRIPT_STATUS a file for the outcome. The first thread whose message loop goes idle
// runs it. A failed line ends the program at once (exit code 3); after the last line the program runs
// on, and is ended (exit code 0) if its windows then wait for input for ten seconds with nothing else
// to do.
#pragma once

#include "user/user.h"

namespace vwin::user {

// Starts the requested script on this thread if none has started yet; true when it did.
bool autostart_script(ThreadQueue& queue);

}  // namespace vwin::user
