// The 1D and 2D Code pages hosted as the document sheet hosts them, on a sheet context whose records hold
// a real private settings record and the handle of the printer "Receipt", whose port LPT1: reaches a
// loopback listener: a test print arrives there byte for byte.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/private_settings.h"
#include "core/sheet_context.h"
#include "loopback_listener.h"
#include "pages/tests/sheet_fixture.h"
#include "printing/tests/printing_fixture.h"  // Bytes
#include "windef.h"

class CodeSheetTest : public PageSheetTest {
 protected:
  static constexpr int k1DTab = 0;
  static constexpr int k2DTab = 1;

  explicit CodeSheetTest(const vwin::testing::MachineSpec& spec = {});
  ~CodeSheetTest() override;
  void SetUp() override;

  // Loads the texts the document sheet's start loads for the pages, then runs a sheet of the 1D Code and
  // 2D Code pages from the tab `start`.
  INT_PTR RunCodeSheet(int start, std::vector<Step> steps);
  // The bytes of the first job that reached the printer's port (waits for it).
  std::string Received();
  // True when no job reached the port: a job sent now is the first to arrive.
  bool NothingReceived();
  // Types a number over an edit's text and leaves the edit with Tab, as a person enters a value.
  static void Enter(int id, std::u16string_view text);

  std::unique_ptr<vwin::spooler::testing::LoopbackListener> listener_;
  HANDLE printer_ = nullptr;
  PrivateSettings record_{};
  OEMUIPSPARAM uiParam_{};
  OEMCUIPPARAM cuiParam_{};
  DocSheetContext context_{};
};
