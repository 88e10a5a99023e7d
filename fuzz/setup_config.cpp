// The setup program's configuration files: the input is both DRVCONFIG\setup.ini and the receipt
// series file of a package, read through the setup program's own readers as an install reads them
// (models, their port section, and the driver and printer description for every Windows and port).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_machine.h"
#include "package_paths.h"
#include "printer_inf_manager.h"
#include "setup_ini.h"
#include "setup_types.h"

namespace {

const char kPackage[] = "C:\\Drivane";

std::u16string package_path(std::string_view relative) {
  std::u16string path = u"C:\\Drivane\\";
  for (char c : relative) path += static_cast<char16_t>(c);
  return path;
}

// One Windows family, port kind and raster choice per input (from its last byte), so that a run tries
// many files rather than every choice of a few.
void read_model(const CPrinterInfManager& manager, const std::string& model, std::uint8_t choice) {
  ReadPortSection(SeriesFileRelativePath(SeriesReceipt, false), model);
  const auto os = static_cast<OsType>(OsType2000 + choice % 6);
  const auto port = static_cast<PortKind>(choice / 6 % 4);
  const bool raster = choice / 24 % 2 != 0;
  manager.ReadFileSet(model, os, raster, port);
  DriverInfo3 driver = manager.ReadDriverInfo(model, os, raster, port);
  AsDriverInfo3A(driver);
  PrinterInfo2 printer = manager.ReadPrinterInfo(model, os, raster, port);
  AsPrinterInfo2A(printer);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vwin::fuzz::attach_fuzz_machine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vwin::fuzz::write_machine_file(package_path(kSetupIniRelativePath), bytes);
  vwin::fuzz::write_machine_file(package_path(SeriesFileRelativePath(SeriesReceipt, false)), bytes);
  CPrinterInfManager manager(kPackage, false);
  manager.SetSeries(SeriesReceipt);
  manager.PackageProcessorVersion();
  manager.DefaultModel();
  const int models = std::min(manager.ModelCount(), 4);
  for (int n = 1; n <= models; ++n) {
    const SeriesModel entry = manager.ModelEntry(n);
    if (entry.series != SeriesNone) read_model(manager, entry.name, size ? data[size - 1] : 0);
  }
  DependentFileNames(std::string(bytes));
  DecimalValue(bytes);
  return 0;
}
