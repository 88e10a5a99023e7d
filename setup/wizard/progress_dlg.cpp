#include "progress_dlg.h"

#include "Drivane_ids.h"
#include "my_string.h"
#include "wizard_page.h"

namespace {

constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMilliseconds = 100;

}  // namespace

CProgressDlg::CProgressDlg(bool chineseFont) : CDialog(IDD_PROGRESS), chineseFont_(chineseFont) {}

BOOL CProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (chineseFont_) ApplyChineseFont(*this, font_);
  bar_.SubclassDlgItem(IDC_PROGRESS_BAR, this);
  bar_.SetRange(0, 100);
  waitFont_.CreateFont(20, 0, 0, 0, FW_BOLD, FALSE, FALSE, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "System");
  SetTimer(kPollTimer, kPollMilliseconds);
  return TRUE;
}

void CProgressDlg::OnTimer(UINT_PTR id) {
  if (id != kPollTimer) {
    CDialog::OnTimer(id);
    return;
  }
  Step();
}

void CProgressDlg::Schedule(Phase phase, UINT milliseconds) {
  if (phase != phase_) {
    phase_ = phase;
    SetTimer(kPollTimer, milliseconds);
  }
}

// The bar climbs by one every 80 ms up to 90 while the worker runs; then it falls by one every 10 ms
// to 0 (failed) or climbs by one every 10 ms to 99 (succeeded); after a pause of 100 ms the window
// closes. Each step is a timer tick, so the window paints and answers between them.
void CProgressDlg::Step() {
  const int state = ProgressState.load();
  switch (phase_) {
    case Phase::Waiting:
    case Phase::Rising:
      if (state == kProgressRunning) {
        if (position_ < 90) bar_.SetPos(++position_);
        Schedule(Phase::Rising, 80);
      } else {
        Schedule(state == kProgressFailed ? Phase::Falling : Phase::Finishing, 10);
      }
      return;
    case Phase::Falling:
      if (position_ > 0) bar_.SetPos(--position_);
      if (position_ == 0) Schedule(Phase::Pausing, 100);
      return;
    case Phase::Finishing:
      if (position_ < 99) bar_.SetPos(++position_);
      if (position_ >= 99) Schedule(Phase::Pausing, 100);
      return;
    case Phase::Pausing:
      KillTimer(kPollTimer);
      EndDialog(IDOK);
      return;
  }
}

void CProgressDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CRect upper(client.left, client.top, client.right, client.top + client.Height() * 2 / 3);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 51, 153));
  HGDIOBJ previous = dc.SelectObject(&waitFont_);
  const std::string text = CMyString("Progress").GetText("Wait");
  ::DrawTextA(dc.GetSafeHdc(), text.c_str(), -1, &upper, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.SelectObject(previous);
}
