// CLabel: a static text with its own colours and font, optional flashing of its text or background,
// and an optional link that opens the label's text with the shell. The USB driver note of the port
// page is one.
#pragma once

#include <string>

#include "afxwin.h"

class CLabel : public CStatic {
 public:
  enum class Flash { None = 0, Text = 1, Background = 2 };

  CLabel();
  CLabel& SetTextColor(COLORREF color);
  CLabel& SetBkColor(COLORREF color);
  // The font's character height in pixels (the font is made with height -size).
  CLabel& SetFontSize(int size);
  CLabel& SetFontName(const std::string& faceName);
  // Flashing every `milliseconds` while on; turning it off restores the text and the background.
  CLabel& FlashText(bool on, UINT milliseconds = 500);
  CLabel& FlashBackground(bool on, UINT milliseconds = 500);
  // A link label opens its window text with the shell when clicked.
  CLabel& SetLink(bool link) {
    link_ = link;
    return *this;
  }
  CLabel& SetLinkCursor(HCURSOR cursor) {
    cursor_ = cursor;
    return *this;
  }
  const LOGFONTA& FontDescription() const { return logFont_; }

 protected:
  HBRUSH CtlColor(CDC* dc, UINT kind) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
  void OnLButtonDown(UINT flags, CPoint point) override;

 private:
  void RecreateFont();
  void StartFlash(Flash mode, bool on, UINT milliseconds);

  COLORREF textColor_;
  CBrush backBrush_;
  CBrush flashBrush_;
  LOGFONTA logFont_{};
  CFont font_;
  std::string flashText_;
  bool flashState_ = false;
  Flash flash_ = Flash::None;
  bool link_ = false;
  HCURSOR cursor_ = nullptr;
};
