// What every wizard page shares: its texts from one section of the language file, the Chinese interface
// font when the language asks for it, and the frame it lives in.
#pragma once

#include <initializer_list>
#include <utility>

#include "afxwin.h"
#include "my_string.h"

class CDrivaneDlg;

class CWizardPage : public CDialog {
 public:
  CWizardPage(UINT templateId, const char* section) : CDialog(templateId), texts_(section) {}
  void SetChineseFont(bool chineseFont) { chineseFont_ = chineseFont; }
  void SetFrame(CDrivaneDlg* frame) { frame_ = frame; }

 protected:
  BOOL OnInitDialog() override;
  // Controls of the page keep their state when Enter or Escape reach the page: the frame decides.
  void OnOK() override {}
  void OnCancel() override {}
  // Sets control texts from keys of the page's section.
  void SetTexts(std::initializer_list<std::pair<int, const char*>> controls);
  std::string Text(const char* key) const { return texts_.GetText(key); }
  CDrivaneDlg* Frame() const { return frame_; }

 private:
  CMyString texts_;
  bool chineseFont_ = false;
  CFont font_;
  CDrivaneDlg* frame_ = nullptr;
};

// Gives a window and all its controls the Chinese interface font; the font object must outlive them.
void ApplyChineseFont(CWnd& window, CFont& font);
