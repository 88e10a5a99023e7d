// A whole unattended installation: the setup program run from the medium of a fresh Windows 7 x64
// machine under the example USB install script, on the instant clock, from process start to exit.
// Making the machine and copying the medium are outside the measured time. Goal: under one second.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "temp_machine.h"

namespace {

void UnattendedUsbInstall(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto machine = std::make_unique<vwin::testing::TempMachine>();
    const std::string root = machine->root().string();
    if (vwin::testing::run_program("vwin", {"--machine", root, "medium", "--from", MEDIUM_DIR}) != 0)
      throw std::runtime_error("the medium could not be put into the machine");
    state.ResumeTiming();
    const int code = vwin::testing::run_program(
        "vwin", {"--machine", root, "run", "Drivane.exe", "--script", WIZARD_SCRIPTS_DIR "/install-usb.txt"});
    state.PauseTiming();
    if (code != 0) state.SkipWithError("the installation script did not pass");
    machine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(UnattendedUsbInstall)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
