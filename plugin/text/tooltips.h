// Tooltips of the pages' controls: one tooltip window per page, and a replacement window procedure per
// control that registers the control with it whenever the mouse moves over the control, taking the text
// from the control's process-wide buffer at that moment (so a tip follows a language change).
#pragma once

#include "windef.h"

inline constexpr DWORD kTooltipTextCapacity = 1024;

// Creates the page's tooltip window (topmost, "tooltips_class32", WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
// owned by the page, the plug-in's instance). Returns it, or nullptr.
HWND AttachTooltip(HWND page);
// Gives a control of a page that called AttachTooltip its tooltip text (a buffer that lives for the
// process). The previous window procedure receives every message.
void SubclassForTooltip(HWND control, LPCWSTR textBuffer);
