/*
 * Runs the wizard's port page. BuildPorts fills the port list for a model and install mode.
 * ApplyPortRules then sets which serial, raster and IP controls are enabled for the selected
 * port's kind. The selection handlers keep the members in step with each list, so Serial, PortText
 * and Raster read the choice without touching the controls. OnInitDialog must run before
 * BuildPorts, because it sets the list defaults and resets the remembered model and mode.
 */
#include "confirm_page.h"

#include <array>
#include <cstdlib>

#include "Drivane_ids.h"
#include "fixed_texts.h"
#include "package_paths.h"
#include "port_list.h"
#include "setup_ini.h"
#include "usb_support.h"

namespace {

// The install mode of the last port list build, kept for the whole process.
int g_lastBuiltMode = 1;

// The five serial lists are always enabled or disabled together.
constexpr std::array<int, 5> kSerialLists{IDC_BAUD, IDC_PARITY, IDC_BYTESIZE, IDC_STOPBITS, IDC_FLOW};

struct BaudIndex {
  int rate, index;
};
// Each rate's position in the baud list; position 7 is not in the table and holds 38400, the rate
// ApplyBaudRate falls back to.
constexpr BaudIndex kBaudIndexes[] = {{110, 0},  {300, 1},   {1200, 2},  {2400, 3},  {4800, 4},
                                      {9600, 5}, {19200, 6}, {57600, 8}, {115200, 9}};
constexpr int kOtherBaudIndex = 7;
constexpr int kOtherBaudRate = 38400;

// The control must exist and be a combo box; the cast is unchecked.
CComboBox& Combo(const CWnd& page, int id) {
  return *static_cast<CComboBox*>(page.GetDlgItem(id));
}

}  // namespace

CSetupConfirm::CSetupConfirm() : CWizardPage(IDD_CONFIRM_PAGE, "Confirm") {}

void CSetupConfirm::DoDataExchange(CDataExchange* dx) {
  CWizardPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_USB_NOTE, usbNote_);
  DDX_Control(dx, IDC_IP_ADDRESS, address_);
  DDX_Check(dx, IDC_RASTER, raster_);
}

void CSetupConfirm::DeclareMessages(CMessageMap& on) {
  CWizardPage::DeclareMessages(on);
  on.Command(CBN_SELCHANGE, IDC_PORTS, &CSetupConfirm::OnPortChanged);
  on.Command(CBN_SELCHANGE, IDC_BAUD, &CSetupConfirm::OnBaudChanged);
  on.Command(CBN_SELCHANGE, IDC_BYTESIZE, &CSetupConfirm::OnByteSizeChanged);
  on.Command(CBN_SELCHANGE, IDC_STOPBITS, &CSetupConfirm::OnStopBitsChanged);
  on.Command(CBN_SELCHANGE, IDC_PARITY, &CSetupConfirm::OnParityChanged);
  on.Command(CBN_SELCHANGE, IDC_FLOW, &CSetupConfirm::OnFlowChanged);
}

BOOL CSetupConfirm::OnInitDialog() {
  CWizardPage::OnInitDialog();
  SetTexts({{IDC_CONFIRM_SET, "Set"},
            {IDC_PORTS_LABEL, "Ports"},
            {IDC_COM_GROUP, "Com"},
            {IDC_BAUD_LABEL, "BaudRate"},
            {IDC_PARITY_LABEL, "Parity"},
            {IDC_BYTESIZE_LABEL, "ByteSize"},
            {IDC_STOPBITS_LABEL, "StopBits"},
            {IDC_FLOW_LABEL, "Protocol"},
            {IDC_RASTER, "Raster"}});
  // This fill order fixes the positions that OnParityChanged and OnFlowChanged turn back into
  // letters, so the two must change together.
  for (const char* key : {"Parity.Even", "Parity.Mark", "Parity.None", "Parity.Odd", "Parity.Space"})
    Combo(*this, IDC_PARITY).AddString(Text(key));
  for (const char* key : {"Protocol.None", "Protocol.Xonoff", "Protocol.Hardware"})
    Combo(*this, IDC_FLOW).AddString(Text(key));
  // These selections match the member values set below: 8 data bits, 1 stop bit, position 2 parity
  // ('n') and position 2 flow ('p').
  Combo(*this, IDC_BYTESIZE).SelectString(-1, "8");
  Combo(*this, IDC_STOPBITS).SelectString(-1, "1");
  Combo(*this, IDC_PARITY).SetCurSel(2);
  Combo(*this, IDC_FLOW).SetCurSel(2);
  stopBits_ = 1.0;
  byteSize_ = 8;
  parity_ = 'n';
  flow_ = 'p';
  CreateRasterTooltip();
  usbNote_.SetTextColor(RGB(0, 0, 255)).SetBkColor(RGB(255, 203, 253)).SetFontName("Arial").SetFontSize(14);
  // Resetting both memos makes the next BuildPorts always rebuild the list.
  lastModel_ = "PRINTER";
  g_lastBuiltMode = 1;
  return TRUE;
}

// The tooltip's text is the same in every language, so it is given in UTF-16.
void CSetupConfirm::CreateRasterTooltip() {
  tooltip_.Create(this);
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = m_hWnd;
  tool.uId = reinterpret_cast<UINT_PTR>(::GetDlgItem(m_hWnd, IDC_RASTER));
  // lpszText needs a writable pointer, hence the local copy of the constant text.
  std::u16string text = kTextRasterTooltip;
  tool.lpszText = text.data();
  tooltip_.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  tooltip_.Activate(TRUE);
  tooltip_.SetMaxTipWidth(200);
}

BOOL CSetupConfirm::PreTranslateMessage(MSG* msg) {
  // The tooltip must be sent the page's mouse messages, or it never appears.
  if (tooltip_.m_hWnd) tooltip_.RelayEvent(msg);
  return CWizardPage::PreTranslateMessage(msg);
}

void CSetupConfirm::ApplyBaudRate(int baudRate) {
  // Starts from the fallback position and 38400; a table match overrides both. Example: 19200
  // selects position 6, while 14400 selects 7 and stores 38400.
  int index = kOtherBaudIndex;
  baudRate_ = kOtherBaudRate;
  for (const BaudIndex& known : kBaudIndexes)
    if (known.rate == baudRate) {
      index = known.index;
      baudRate_ = baudRate;
    }
  Combo(*this, IDC_BAUD).SetCurSel(index);
}

void CSetupConfirm::BuildPorts(const std::string& model, SeriesIndex series, int installMode, OsType osType) {
  // Mode and OS are stored even when the list is not rebuilt, because ApplyPortRules reads them on
  // every port change.
  installMode_ = installMode;
  osType_ = osType;
  // The mode memo is shared by every page in the process, while the model memo belongs to this
  // page.
  if (model == lastModel_ && installMode == g_lastBuiltMode) return;
  lastModel_ = model;
  g_lastBuiltMode = installMode;

  const PortList ports = BuildPortList(model, osType, series, installMode == 1);
  CComboBox& list = Combo(*this, IDC_PORTS);
  list.ResetContent();
  for (const std::string& entry : ports.entries) list.AddString(entry);
  // A negative selected leaves nothing selected, so ApplyPortRules finds no kind and changes no
  // control.
  if (ports.selected >= 0) list.SelectString(-1, ports.entries[static_cast<std::size_t>(ports.selected)]);
  EnableSerialFields(ports.serialFieldsEnabled);
  address_.EnableWindow(ports.ipFieldEnabled);
  if (ports.unsupportedComNote) SetDlgItemText(IDC_COM_NOTE, MessageTexts().GetText("IDS_ERR_UNSUPPORTCOM"));
  GetDlgItem(IDC_COM_NOTE)->ShowWindow(ports.unsupportedComNote ? SW_SHOW : SW_HIDE);
  // true keeps the IP field as the builder set it when the selected port is serial.
  ApplyPortRules(true);

  const PortSection section = ReadPortSection(SeriesFileRelativePath(series, IsWindows64()), model);
  // The raster box is shown only in mode 0 and only when the section's rasterVisiable is 0.
  const bool rasterVisible = installMode == 0 && section.rasterVisiable == 0;
  GetDlgItem(IDC_RASTER)->ShowWindow(rasterVisible ? SW_SHOW : SW_HIDE);
  // Copies raster_, set by ApplyPortRules, into the check box.
  UpdateData(FALSE);
}

void CSetupConfirm::EnableSerialFields(bool enable) {
  for (const int id : kSerialLists) GetDlgItem(id)->EnableWindow(enable);
}

std::string CSetupConfirm::ListText(int listId) const {
  const CComboBox& list = Combo(*this, listId);
  std::string text;
  // Empty when nothing is selected.
  if (list.GetCurSel() >= 0) list.GetLBText(list.GetCurSel(), text);
  return text;
}

void CSetupConfirm::ApplyPortRules(bool afterBuild) {
  portText_ = ListText(IDC_PORTS);
  const std::optional<PortKind> kind = PortKindOfName(portText_);
  // A port name of no known kind leaves every control as it was.
  if (!kind) return;
  const bool serial = *kind == PortKindSerial;
  EnableSerialFields(serial);
  GetDlgItem(IDC_RASTER)->EnableWindow(!serial);
  // Raster is forced on for every non-serial port and off for serial ports, replacing any earlier
  // user choice.
  raster_ = serial ? 0 : 1;
  CheckDlgButton(IDC_RASTER, raster_ ? BST_CHECKED : BST_UNCHECKED);
  if (!(serial && afterBuild)) address_.EnableWindow(*kind == PortKindNetwork);

  bool noteShown = false;
  // The vendor driver is checked only from OsType2000 to OsTypeWin7, and the driver file's version
  // is read again on each port change.
  if (*kind == PortKindUsb && osType_ >= OsType2000 && osType_ <= OsTypeWin7) {
    const bool driverMissing = UsbDriverVersionCheck() == -1;
    // The note appears only in mode 0, but a missing driver disables the IP field in every mode.
    noteShown = driverMissing && installMode_ == 0;
    if (noteShown) usbNote_.SetWindowText(MessageTexts().GetText("IDS_ERR_UPDATEUSB"));
    if (driverMissing) address_.EnableWindow(FALSE);
  }
  usbNote_.ShowWindow(noteShown ? SW_SHOW : SW_HIDE);
}

void CSetupConfirm::OnPortChanged() {
  ApplyPortRules(false);
}

void CSetupConfirm::OnBaudChanged() {
  // No selection gives 0.
  baudRate_ = std::atoi(ListText(IDC_BAUD).c_str());
}

void CSetupConfirm::OnByteSizeChanged() {
  byteSize_ = std::atoi(ListText(IDC_BYTESIZE).c_str());
}

void CSetupConfirm::OnStopBitsChanged() {
  // Example: "1.5" gives 1.5.
  stopBits_ = std::atof(ListText(IDC_STOPBITS).c_str());
}

// The parity and flow lists are filled in a fixed order, so the letter follows the position: the
// texts differ from language to language.
void CSetupConfirm::OnParityChanged() {
  static constexpr char kParity[] = {'e', 'm', 'n', 'o', 's'};
  const int selected = Combo(*this, IDC_PARITY).GetCurSel();
  // An out-of-range position or no selection keeps the previous letter.
  if (selected >= 0 && selected < 5) parity_ = kParity[selected];
}

void CSetupConfirm::OnFlowChanged() {
  // Position 0, the "None" entry, maps to a blank.
  static constexpr char kFlow[] = {' ', 'x', 'p'};
  const int selected = Combo(*this, IDC_FLOW).GetCurSel();
  if (selected >= 0 && selected < 3) flow_ = kFlow[selected];
}

SerialSettings CSetupConfirm::Serial() const {
  SerialSettings settings;
  settings.baudRate = baudRate_;
  settings.byteSize = byteSize_;
  settings.stopBits = stopBits_;
  settings.parity = parity_;
  settings.flowControl = flow_;
  return settings;
}

std::string CSetupConfirm::IpAddress() const {
  BYTE f0 = 0, f1 = 0, f2 = 0, f3 = 0;
  address_.GetAddress(f0, f1, f2, f3);
  return std::to_string(f0) + "." + std::to_string(f1) + "." + std::to_string(f2) + "." + std::to_string(f3);
}
