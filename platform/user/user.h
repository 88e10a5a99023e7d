// The window system as the layers above it see it: windows, classes, messages, input, dialogs, the
// standard controls' shared parts, compiled resources; and, for tests and scripts, the user simulator,
// UI scripts and what a run left behind.
#pragma once

#include "user/classic_draw.h"
#include "user/common_dialog_answers.h"
#include "user/control.h"
#include "user/dialog.h"
#include "user/dialog_template.h"
#include "user/input_state.h"
#include "user/message_box_log.h"
#include "user/module_instance.h"
#include "user/resource_table.h"
#include "user/run_log.h"
#include "user/screenshot.h"
#include "user/shell_openings.h"
#include "user/simulator.h"
#include "user/thread_queue.h"
#include "user/ui_script.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_class.h"
#include "user/window_proc.h"
