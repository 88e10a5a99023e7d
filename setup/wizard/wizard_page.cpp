/*
 * Fills each wizard page's control texts from its language section and, after the dialog is built,
 * applies the Chinese font to the page and all its controls when asked.
 */
#include "wizard_page.h"

#include "language_choice.h"

void ApplyChineseFont(CWnd& window, CFont& font) {
  // The font is created on the first call only and reused after that.
  if (!font.GetSafeHandle()) {
    const LOGFONTA description = ChineseUiFont();
    font.CreateFontIndirect(&description);
  }
  window.SetFont(&font);
  window.SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
}

BOOL CWizardPage::OnInitDialog() {
  CDialog::OnInitDialog();
  // Runs after the base init, once the controls exist to receive WM_SETFONT.
  if (chineseFont_) ApplyChineseFont(*this, font_);
  return TRUE;
}

void CWizardPage::SetTexts(std::initializer_list<std::pair<int, const char*>> controls) {
  for (const auto& [id, key] : controls) SetDlgItemText(id, Text(key));
}
