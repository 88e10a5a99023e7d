// The window system as the layers above it see it: windows, classes, messages and input; what the
// standard controls share, for the common controls built on them; dialogs and compiled resources; and
// the hooks through which automation answers for a person (automation_hooks.h).
#pragma once

#include "user/automation_hooks.h"
#include "user/classic_draw.h"
#include "user/combo_box_state.h"
#include "user/control.h"
#include "user/dialog.h"
#include "user/dialog_init.h"
#include "user/dialog_template.h"
#include "user/input_state.h"
#include "user/keyboard_layout.h"
#include "user/menus.h"
#include "user/messages.h"
#include "user/module_instance.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/popup_menu.h"
#include "user/resource_table.h"
#include "user/thread_queue.h"
#include "user/timers.h"
#include "user/user_lock.h"
#include "user/window.h"
#include "user/window_class.h"
#include "user/window_proc.h"
#include "user/window_surface.h"
#include "user/window_text.h"
