// Logo conversion of a 1024 x 768 24-bit picture: `vwin logo convert` as a whole process by each method,
// against Debian's ImageMagick `convert` doing the nearest equivalent in the same run; and the conversion
// in process against a straight-line pass (gray level and 8 x 8 ordered dither) written here.
//
// Counters: `x_imagemagick` is how many times faster than the ImageMagick process in wall time (ordered
// dither for None and the two ordered dithers, Floyd-Steinberg for Error Diffuse), `x_imagemagick_cpu` the
// same in the processor time the child processes used (less at the mercy of other load on the machine);
// `x_straight_line` is the in-process time over the straight-line pass's (1 = as fast).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "logo_levels.h"
#include "logo_picture.h"
#include "logo_preview.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr char kImageMagick[] = "/usr/bin/convert";

std::vector<BYTE> BuildPicture() {
  const std::size_t stride = (3 * kWidth + 3) / 4 * 4;
  std::vector<BYTE> file(54 + stride * kHeight, 0);
  const auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<BYTE>(value >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put(2, static_cast<std::uint32_t>(file.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, kWidth, 4);
  put(22, kHeight, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, static_cast<std::uint32_t>(stride * kHeight), 4);
  for (int r = 0; r < kHeight; ++r) {
    BYTE* row = &file[54 + stride * static_cast<std::size_t>(r)];
    for (int i = 0; i < kWidth; ++i) {
      row[3 * i] = static_cast<BYTE>(i * 255 / kWidth);
      row[3 * i + 1] = static_cast<BYTE>(r * 255 / kHeight);
      row[3 * i + 2] = static_cast<BYTE>((i ^ r) * 7);
    }
  }
  return file;
}

struct Workspace {
  Workspace() {
    std::string pattern = (fs::temp_directory_path() / "bench-logo-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    picture = BuildPicture();
    std::ofstream(dir / "picture.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
  }
  ~Workspace() { fs::remove_all(dir); }
  fs::path dir;
  std::vector<BYTE> picture;
};

Workspace& Files() {
  static Workspace workspace;
  return workspace;
}

fs::path VwinProgram() {
  return fs::read_symlink("/proc/self/exe").parent_path() / "vwin";
}

// Processor seconds (user and system) of the child processes run, by benchmark name.
std::map<std::string, double>& ChildSeconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}

// Runs a program with its output to /dev/null and adds its processor time to `cpu`; its exit code, or -1.
int Run(const std::vector<std::string>& args, double& cpu) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid) return -1;
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  cpu += seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Mean seconds per iteration of the benchmarks already run, by name, for the ratios.
std::map<std::string, double>& Seconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}

// Times the loop and records the mean under `name`; false when the program failed.
template <typename Body>
bool TimeLoop(benchmark::State& state, const std::string& name, Body body) {
  const auto start = Clock::now();
  for (auto _ : state) {
    if (!body()) {
      state.SkipWithError("the program failed");
      return false;
    }
  }
  Seconds()[name] =
      std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
  return true;
}

void ImageMagickProcess(benchmark::State& state, const std::string& name, std::vector<std::string> operation) {
  if (!fs::exists(kImageMagick)) {
    state.SkipWithError("ImageMagick is not installed (scripts/setup-packages.sh installs it)");
    return;
  }
  std::vector<std::string> args = {kImageMagick, (Files().dir / "picture.bmp").string()};
  args.insert(args.end(), operation.begin(), operation.end());
  args.push_back((Files().dir / "imagemagick.bmp").string());
  double cpu = 0;
  if (TimeLoop(state, name, [&] { return Run(args, cpu) == 0; })) {
    ChildSeconds()[name] = cpu / static_cast<double>(state.iterations());
  }
}

void BM_ImageMagickOrderedDither(benchmark::State& state) {
  ImageMagickProcess(state, "imagemagick-ordered", {"-colorspace", "Gray", "-ordered-dither", "o8x8"});
}
void BM_ImageMagickFloydSteinberg(benchmark::State& state) {
  ImageMagickProcess(state, "imagemagick-fs", {"-dither", "FloydSteinberg", "-monochrome"});
}

void BM_VwinLogoConvertProcess(benchmark::State& state) {
  const std::string method = std::to_string(state.range(0));
  const std::vector<std::string> args = {
      VwinProgram().string(), "logo", "convert", (Files().dir / "picture.bmp").string(), "--method", method};
  const std::string name = "vwin-" + method;
  double cpu = 0;
  if (!TimeLoop(state, name, [&] { return Run(args, cpu) == 0; })) return;
  ChildSeconds()[name] = cpu / static_cast<double>(state.iterations());
  state.counters["child_cpu_ms"] = ChildSeconds()[name] * 1e3;
  const std::string reference = state.range(0) == kHalftoneErrorDiffuse ? "imagemagick-fs" : "imagemagick-ordered";
  if (Seconds().count(reference)) {
    state.counters["x_imagemagick"] = Seconds()[reference] / Seconds()[name];
    state.counters["x_imagemagick_cpu"] = ChildSeconds()[reference] / ChildSeconds()[name];
  }
}

// The straight-line pass: gray level of each pixel and the 8 x 8 ordered dither into packed rows.
std::vector<BYTE> StraightLinePass(const std::vector<BYTE>& file) {
  const std::size_t stride = (3 * kWidth + 3) / 4 * 4;
  const std::size_t outStride = (kWidth + 31) / 32 * 4;
  std::vector<BYTE> out(outStride * kHeight, 0);
  for (int r = 0; r < kHeight; ++r) {
    const BYTE* row = &file[54 + stride * static_cast<std::size_t>(r)];
    BYTE* bits = &out[outStride * static_cast<std::size_t>(r)];
    for (int i = 0; i < kWidth; ++i) {
      const int gray = (114 * row[3 * i] + 587 * row[3 * i + 1] + 299 * row[3 * i + 2]) / 1000;
      if (gray / 4 >= kDither8[r & 7][i & 7]) bits[i >> 3] |= static_cast<BYTE>(0x80 >> (i & 7));
    }
  }
  return out;
}

void BM_StraightLinePass(benchmark::State& state) {
  const std::vector<BYTE>& picture = Files().picture;
  TimeLoop(state, "straight-line", [&] {
    benchmark::DoNotOptimize(StraightLinePass(picture));
    return true;
  });
}

void BM_MonoPreviewInProcess(benchmark::State& state) {
  const std::vector<BYTE>& file = Files().picture;
  const auto method = static_cast<HalftoneMethod>(state.range(0));
  const std::string name = "in-process-" + std::to_string(state.range(0));
  if (!TimeLoop(state, name, [&] {
        LogoPicture picture;
        if (ReadLogoPicture(file, 24, picture) != LogoPictureCheck::kReadable) return false;
        benchmark::DoNotOptimize(MonoPreviewFile(picture, method, 20, -10));
        return true;
      })) {
    return;
  }
  if (Seconds().count("straight-line"))
    state.counters["x_straight_line"] = Seconds()[name] / Seconds()["straight-line"];
}

BENCHMARK(BM_ImageMagickOrderedDither)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ImageMagickFloydSteinberg)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_VwinLogoConvertProcess)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_StraightLinePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonoPreviewInProcess)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
