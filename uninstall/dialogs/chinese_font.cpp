/*
 * Sets one shared Chinese font on a window and all its descendants; the font is created only on
 * the first call.
 */
#include "chinese_font.h"

#include "uninstall_texts.h"

void ApplyUninstallChineseFont(CWnd& window, CFont& font) {
  if (!font.GetSafeHandle()) {
    const LOGFONTA description = UninstallChineseFont();
    font.CreateFontIndirect(&description);
  }
  window.SetFont(&font);
  window.SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
}
