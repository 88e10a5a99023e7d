// CPrinterSeries: the series and model page. Four series, each with its list of models from setup.ini;
// the package's default model is chosen at first.
#pragma once

#include <string>

#include "printer_inf_manager.h"
#include "wizard_page.h"

class CPrinterSeries : public CWizardPage {
 public:
  explicit CPrinterSeries(const CPrinterInfManager& description);

  SeriesIndex Series() const { return series_; }
  const std::string& Model() const { return model_; }
  bool SetAsDefault() const { return setAsDefault_ != 0; }
  bool HasModels() const { return hasModels_; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void DeclareMessages(CMessageMap& on) override;

 private:
  void FillLists();
  void ChooseDefaultModel();
  void OnSeriesClicked(UINT radioId);
  void OnModelChanged(UINT listId);
  void TakeSeries(SeriesIndex series);

  const CPrinterInfManager& description_;
  SeriesIndex series_ = SeriesNone;
  std::string model_;
  int setAsDefault_ = 0;
  bool hasModels_ = true;
};
