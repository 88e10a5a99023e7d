// The Utility page hosted in a real property sheet, on a machine with the printer "Receipt" whose port
// LPT1: reaches a loopback listener, and the sheet context holding a handle on that printer as the host
// hands it over. The spooler behind the page is the machine's own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/sheet_context.h"
#include "loopback_listener.h"
#include "pages/tests/sheet_fixture.h"
#include "windef.h"
#include "winspool.h"

class UtilitySheetTest : public PageSheetTest {
 protected:
  explicit UtilitySheetTest(const vwin::testing::MachineSpec& spec = {});
  ~UtilitySheetTest() override;

  // Loads the "UTILITY" texts and the device sheet's messages as the sheet's start does, then runs the sheet
  // with the Utility page.
  INT_PTR RunUtilitySheet(std::vector<Step> steps);

  // The user of the machine loses (or has) administrator rights; the spooler then refuses form changes.
  void MakeStandardUser();
  // A form added straight to the spooler, as another program adds it.
  void AddSpoolerForm(const std::u16string& name, LONG width, LONG height);

  DeviceSheetContext context_{};
  OEMCUIPPARAM cuiParam_{};
  std::unique_ptr<vwin::spooler::testing::LoopbackListener> listener_;

 public:  // for the steps
  struct ShownForm {
    std::u16string name;
    LONG width;
    LONG height;
    DWORD flags;
    RECTL area;
  };
  // The spooler's forms whose name contains "Custom Paper-", in its order.
  static std::vector<ShownForm> DriverFormsInSpooler();
  static std::vector<std::u16string> ListedForms();
  static std::u16string SelectedForm();
  // Activates the hidden "Control Font" button the only way it can be: by the notification it sends.
  static void ActivateControlFontButton();

  static HANDLE printer_;
};
