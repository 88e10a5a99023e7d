// The virtual printer's speed: a typical receipt (a logo, 40 lines of text, a QR code, a cut) from the
// bytes received to the PNG written, and each stage alone; the interpreter on a 64 MiB text job beside
// what the loopback network delivers in the same time.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "interpreter.h"
#include "receipt_png.h"
#include "renderer.h"

namespace {

using namespace vwin::printer;
using Bytes = std::vector<std::uint8_t>;

void append(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

// One 256 x 96 dot monochrome logo in the memory, as a logo download leaves it.
LogoMemory memory_with_logo() {
  // Only the pattern bytes change between logos; the header bytes are taken as they stand.
  Bytes job = {0x1C, 0x71, 1, 32, 0, 12, 0};
  // 3072 bytes. The cast keeps i * 37 modulo 256, so the bytes keep changing instead of repeating
  // one value; for example, i = 7 gives 259, which is stored as 3.
  for (int i = 0; i < 32 * 12 * 8; ++i) job.push_back(static_cast<std::uint8_t>(i * 37));
  LogoMemory memory;
  // The parsed job is discarded; only the side effect on memory, the stored logo, is kept and
  // returned.
  interpret(job, memory);
  return memory;
}

Bytes typical_receipt() {
  Bytes job = {0x1B, 0x40, 0x1B, 0x61, 1, 0x1C, 0x70, 1, 0, 0x1B, 0x61, 0};
  for (int line = 1; line <= 40; ++line) {
    char text[64];
    std::snprintf(text, sizeof text, "%-2d x Article number %-12d %8.2f\n", line % 5 + 1, 400000 + line, line * 1.37);
    append(job, text);
  }
  job.insert(job.end(), {0x1D, 0x6F, 0, 4, 0, 2, 0x1D, 0x6B, 0x0B, 'M', 'A', ','});
  // The URL text is copied without a terminator; the zero byte appended next follows it.
  append(job, "https://example.org/receipt/2026-12-15/000123");
  job.insert(job.end(), {0, 0x0A, 0x1D, 0x56, 0x42, 0});
  return job;
}

void BM_ReceiptInterpret(benchmark::State& state) {
  const Bytes job = typical_receipt();
  // Interpreting this job refers to the logo, so it runs against a memory that already holds one;
  // the same memory is reused for every iteration.
  LogoMemory memory = memory_with_logo();
  // The job is built once outside the loop, so only the interpretation is timed.
  for (auto _ : state) benchmark::DoNotOptimize(interpret(job, memory));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReceiptInterpret);

void BM_ReceiptDraw(benchmark::State& state) {
  LogoMemory memory = memory_with_logo();
  // Interpreted once before the loop, so only the drawing is timed.
  const PrintJob job = interpret(typical_receipt(), memory);
  for (auto _ : state) benchmark::DoNotOptimize(render(job));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReceiptDraw);

void BM_ReceiptPngEncode(benchmark::State& state) {
  LogoMemory memory = memory_with_logo();
  const Receipt receipt = render(interpret(typical_receipt(), memory));
  // The receipt is drawn once beforehand, so each iteration times only the PNG encoding of the
  // same picture.
  for (auto _ : state) benchmark::DoNotOptimize(encode_png(receipt.picture));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReceiptPngEncode);

// Receipts per second, bytes to PNG file.
void BM_ReceiptBytesToPngFile(benchmark::State& state) {
  const Bytes job = typical_receipt();
  LogoMemory memory = memory_with_logo();
  // The process id in the name keeps concurrent runs from writing to one file; every iteration
  // overwrites it.
  const auto file = std::filesystem::temp_directory_path() / ("bench-receipt-" + std::to_string(::getpid()) + ".png");
  // All three stages run inside the loop, including the file write, so the item rate is whole
  // receipts per second.
  for (auto _ : state) write_png(render(interpret(job, memory)).picture, file);
  std::filesystem::remove(file);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReceiptBytesToPngFile)->Unit(benchmark::kMillisecond);

Bytes text_job(std::size_t size) {
  Bytes job;
  job.reserve(size);
  const std::string line = "Article 4711 Coffee beans, whole, 1 kg      12.99\n";
  while (job.size() + line.size() <= size) append(job, line);
  // Pads the shortfall, which is less than one line, with spaces, so the job is exactly size
  // bytes.
  job.resize(size, ' ');
  return job;
}

void BM_TextJobInterpret64MiB(benchmark::State& state) {
  const Bytes job = text_job(64u << 20);
  for (auto _ : state) {
    // A fresh, empty memory each time, so no logo or state carries from one run to the next.
    LogoMemory memory;
    benchmark::DoNotOptimize(interpret(job, memory));
  }
  // Bytes per second follows from iterations times 64 MiB, which makes this directly comparable
  // with the loopback figure.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(job.size()));
}
BENCHMARK(BM_TextJobInterpret64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: 64 MiB through one loopback TCP connection into a reader that keeps nothing.
void BM_LoopbackDelivery64MiB(benchmark::State& state) {
  const Bytes job = text_job(64u << 20);
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port stays 0 from the zero initialisation, so bind picks a free one; getsockname writes it
  // back into address, which connect then uses.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    state.SkipWithError("no loopback socket");
    return;
  }
  for (auto _ : state) {
    // A new reader per iteration accepts the single connection and reads until read returns 0 at
    // end of stream or fails; the data is dropped.
    std::thread reader([listener] {
      const int connection = ::accept(listener, nullptr, nullptr);
      std::vector<char> chunk(1 << 16);
      while (::read(connection, chunk.data(), chunk.size()) > 0) {
      }
      ::close(connection);
    });
    const int sender = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      for (std::size_t done = 0; done < job.size();) {
        const ssize_t n = ::write(sender, job.data() + done, job.size() - done);
        // Stops on an error or a write of nothing rather than looping forever.
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
    }
    ::close(sender);
    reader.join();
  }
  ::close(listener);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(job.size()));
}
BENCHMARK(BM_LoopbackDelivery64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
