// The Operation page hosted on a document sheet context whose OEMUIPSPARAM holds a real 1980-byte private
// settings record; the steps reach the event dialog it opens through Dialog() and Item().
#pragma once

#include <array>
#include <vector>

#include "core/private_settings.h"
#include "core/sheet_context.h"
#include "pages/tests/sheet_fixture.h"
#include "windef.h"

class OperationSheetTest : public PageSheetTest {
 protected:
  using RecordBytes = std::array<BYTE, kPrivateSettingsSize>;

  void SetUp() override;
  // Loads the texts the document sheet's start loads for the page, then runs the sheet.
  INT_PTR RunOperationSheet(std::vector<Step> steps);
  RecordBytes Bytes() const;

  PrivateSettings record_{};
  OEMUIPSPARAM uiParam_{};
  DocSheetContext context_{};

 public:
  // Clicks the event's button on the page; returns when the event dialog has closed.
  static void OpenEvent(int event);
};
