// CSetupConfirm: the port page. The ports the model supports, the serial settings, the raster choice
// and the IP address of a network port; what it holds when Install is pressed is the request.
#pragma once

#include <string>

#include "afxcmn.h"
#include "label.h"
#include "ports.h"
#include "setup_types.h"
#include "wizard_page.h"

class CSetupConfirm : public CWizardPage {
 public:
  CSetupConfirm();

  // The model's BaudRate: the listed rates are selected, any other value (an absent key too) gives 38400.
  void ApplyBaudRate(int baudRate);
  // Builds the port list for the model and mode unless the last build was for the same.
  void BuildPorts(const std::string& model, SeriesIndex series, int installMode, OsType osType);

  const std::string& PortText() const { return portText_; }
  bool Raster() const { return raster_ != 0; }
  SerialSettings Serial() const;
  // The IP address field as "a.b.c.d".
  std::string IpAddress() const;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void DeclareMessages(CMessageMap& on) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  void OnPortChanged();
  void OnBaudChanged();
  void OnByteSizeChanged();
  void OnStopBitsChanged();
  void OnParityChanged();
  void OnFlowChanged();
  // The enabling rules of the selected port's kind; after a list build a serial port keeps the IP
  // field as the builder left it.
  void ApplyPortRules(bool afterBuild);
  void EnableSerialFields(bool enable);
  std::string ListText(int listId) const;
  void CreateRasterTooltip();

  std::string portText_;
  int baudRate_ = 0;
  int byteSize_ = 8;
  double stopBits_ = 1.0;
  char parity_ = 'n';
  char flow_ = 'p';
  int raster_ = 0;
  int installMode_ = 1;
  OsType osType_ = OsType98;
  std::string lastModel_ = "PRINTER";
  CToolTipCtrl tooltip_;
  CLabel usbNote_;
  CIPAddressCtrl address_;
};
