/*
 * Checks and enables only the radio of the detected Windows, leaving all the others unchecked and
 * disabled. It then records the install OS type for that Windows.
 */
#include "system_page.h"

#include "Drivane_ids.h"
#include "package_paths.h"

namespace {

constexpr int kRadios[] = {IDC_OS_98,    IDC_OS_NT,   IDC_OS_2000, IDC_OS_XP, IDC_OS_2003,
                           IDC_OS_VISTA, IDC_OS_2008, IDC_OS_7,    IDC_OS_8,  IDC_OS_2012};

}  // namespace

CSystemPage::CSystemPage() : CWizardPage(IDD_SYSTEM_PAGE, "System") {}

BOOL CSystemPage::OnInitDialog() {
  CWizardPage::OnInitDialog();
  SetTexts({{IDC_SYSTEM_GROUP, "Select"}});
  const DetectedWindows detected = DetectWindows();
  // An unidentified Windows only shows a message; the radios still follow detected.radioId as
  // given.
  if (!detected.identified) AfxMessageBox(MessageTexts().GetText("IDS_ERR_SYSTEM"));
  for (const int radio : kRadios) {
    CheckDlgButton(radio, radio == detected.radioId ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(radio)->EnableWindow(radio == detected.radioId);
  }
  osType_ = InstallOsType(detected);
  // On 64-bit Windows the 2000 radio is hidden as well.
  if (IsWindows64()) GetDlgItem(IDC_OS_2000)->ShowWindow(SW_HIDE);
  return TRUE;
}
