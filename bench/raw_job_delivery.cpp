// Delivery of a 64 MiB raw job over loopback by the spooler, against nc receiving the same bytes from a
// plain socket sender in the same run. Each iteration starts `nc -d -l` (netcat-openbsd) on one loopback
// port, sends the job to it, and waits until nc has received everything and exited; the spooler's time
// runs from StartDocPrinter to nc's exit (spooling the document to disk and delivering it), the plain
// sender's from connect to nc's exit. The counters give both throughputs and their ratio.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "temp_machine.h"
#include "winspool.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kJobBytes = 64u << 20;
constexpr std::size_t kBlockBytes = 64u << 10;
constexpr double kMiB = 1024.0 * 1024.0;

std::uint16_t free_loopback_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("no free loopback port");
  ::close(fd);
  return ntohs(address.sin_port);
}

// Whether a socket listens on the loopback port (read from /proc/net/tcp, so that no probe connection
// takes nc's one connection).
bool listening(std::uint16_t port) {
  std::ifstream table("/proc/net/tcp");
  char wanted[32];
  std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
  std::string line;
  while (std::getline(table, line))
    if (line.find(wanted) != std::string::npos && line.find(" 0A ") != std::string::npos) return true;
  return false;
}

// One `nc -d -l 127.0.0.1 PORT` writing what it receives to /dev/null.
class NcReceiver {
 public:
  explicit NcReceiver(std::uint16_t port) {
    const std::string port_text = std::to_string(port);
    pid_ = fork();
    if (pid_ == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      execlp("nc", "nc", "-d", "-l", "127.0.0.1", port_text.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 2000 && !listening(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Waits until nc has read the connection to its end and exited; false when it failed.
  bool finished() {
    int status = -1;
    waitpid(pid_, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t pid_ = -1;
};

double plain_send_seconds(std::uint16_t port, const std::string& payload) {
  NcReceiver nc(port);
  const auto start = Clock::now();
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("connect");
  for (std::size_t done = 0; done < payload.size();) {
    const ssize_t n = ::send(fd, payload.data() + done, std::min<std::size_t>(1u << 20, payload.size() - done), 0);
    if (n <= 0) throw std::runtime_error("send");
    done += static_cast<std::size_t>(n);
  }
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
  if (!nc.finished()) throw std::runtime_error("nc failed");
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A machine with a printer on a standard TCP/IP port that points at the loopback port.
class NetworkPrinter {
 public:
  explicit NetworkPrinter(std::uint16_t port) {
    for (const char* file : {"UNIDRV.DLL", "RECEIPT.GPD", "UNIDRVUI.DLL"})
      std::ofstream(machine_.host(u"C:\\Windows\\System32\\spool\\DRIVERS\\x64") / file) << "driver file";
    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<WCHAR*>(u"Receipt Driver");
    driver.pDriverPath = const_cast<WCHAR*>(u"UNIDRV.DLL");
    driver.pDataFile = const_cast<WCHAR*>(u"RECEIPT.GPD");
    driver.pConfigFile = const_cast<WCHAR*>(u"UNIDRVUI.DLL");
    if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&driver))) throw std::runtime_error("driver");
    add_port(port);
    PRINTER_INFO_2W printer{};
    printer.pPrinterName = const_cast<WCHAR*>(u"Bench");
    printer.pDriverName = const_cast<WCHAR*>(u"Receipt Driver");
    printer.pPortName = const_cast<WCHAR*>(u"KVIP_127.0.0.1");
    printer.pPrintProcessor = const_cast<WCHAR*>(u"winprint");
    HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&printer));
    if (!added) throw std::runtime_error("printer");
    ClosePrinter(added);
  }

  double print_seconds(std::uint16_t port, const std::string& payload) {
    NcReceiver nc(port);
    const auto start = Clock::now();
    HANDLE printer = nullptr;
    OpenPrinterW(const_cast<WCHAR*>(u"Bench"), &printer, nullptr);
    DOC_INFO_1W document{const_cast<WCHAR*>(u"FIRMWARE"), nullptr, const_cast<WCHAR*>(u"RAW")};
    bool sent = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&document)) && StartPagePrinter(printer);
    for (std::size_t done = 0; sent && done < payload.size(); done += kBlockBytes) {
      DWORD written = 0;
      sent = WritePrinter(printer, const_cast<char*>(payload.data() + done), kBlockBytes, &written);
    }
    sent = sent && EndPagePrinter(printer) && EndDocPrinter(printer);
    ClosePrinter(printer);
    if (!sent || !nc.finished()) throw std::runtime_error("the job was not delivered");
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

 private:
  void add_port(std::uint16_t port) {
    PRINTER_DEFAULTSW administer{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
    HANDLE xcv = nullptr;
    OpenPrinterW(const_cast<WCHAR*>(u",XcvMonitor Standard TCP/IP Port"), &xcv, &administer);
    PORT_DATA_1 data{};
    std::u16string(u"KVIP_127.0.0.1").copy(data.sztPortName, MAX_PORTNAME_LEN - 1);
    data.dwVersion = 1;
    data.dwProtocol = PROTOCOL_RAWTCP_TYPE;
    data.cbSize = sizeof data;
    std::u16string(u"127.0.0.1").copy(data.sztHostAddress, MAX_NETWORKNAME_LEN - 1);
    data.dwPortNumber = port;
    DWORD needed = 0, status = 0;
    if (!XcvDataW(xcv, u"AddPort", reinterpret_cast<PBYTE>(&data), sizeof data, nullptr, 0, &needed, &status) || status)
      throw std::runtime_error("port");
    ClosePrinter(xcv);
  }

  vwin::testing::TempMachine machine_;
};

std::string job_payload() {
  std::string payload(kJobBytes, '\0');
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>((i * 131) >> 3);
  return payload;
}

void PlainSocketToNc(benchmark::State& state) {
  const std::string payload = job_payload();
  const std::uint16_t port = free_loopback_port();
  for (auto _ : state) state.SetIterationTime(plain_send_seconds(port, payload));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kJobBytes));
}

void SpoolerRawJobToNc(benchmark::State& state) {
  const std::string payload = job_payload();
  const std::uint16_t port = free_loopback_port();
  NetworkPrinter printer(port);
  double spooler = 0, plain = 0;
  for (auto _ : state) {
    const double seconds = printer.print_seconds(port, payload);
    state.SetIterationTime(seconds);
    spooler += seconds;
    state.PauseTiming();
    plain += plain_send_seconds(port, payload);
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kJobBytes));
  state.counters["spooler_MiB_per_s"] = runs * kJobBytes / kMiB / spooler;
  state.counters["nc_MiB_per_s"] = runs * kJobBytes / kMiB / plain;
  state.counters["throughput_vs_nc"] = plain / spooler;
}

BENCHMARK(PlainSocketToNc)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(SpoolerRawJobToNc)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
