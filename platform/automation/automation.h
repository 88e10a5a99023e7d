// Automation for tests and scripts: the user simulator (sim::), UI scripts, the run log, message boxes
// and common dialogs answered in advance, the record of what the shell opened, and screenshots.
#pragma once

#include "automation/common_dialog_answers.h"
#include "automation/message_box_log.h"
#include "automation/run_log.h"
#include "automation/screenshot.h"
#include "automation/shell_openings.h"
#include "automation/simulator.h"
#include "automation/ui_script.h"
