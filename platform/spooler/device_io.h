// Sending a spooled job's bytes to a device: a TCP connection (a network printer's raw port, or the
// device machine.ini connects to a local port) or a file that the bytes are appended to or written into.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "windef.h"

namespace vwin::spooler {

inline constexpr std::chrono::milliseconds kConnectTimeout{5000};

// Connects within the timeout and sends the whole file; ERROR_SUCCESS or the reason it failed
// (ERROR_NOT_CONNECTED, ERROR_BAD_NETPATH for an unknown host, ERROR_SEM_TIMEOUT, ...).
DWORD send_file_over_tcp(const std::string& host, std::uint16_t port, const std::filesystem::path& data,
                         std::chrono::milliseconds connect_timeout = kConnectTimeout);

enum class FileMode { append, replace };
DWORD copy_file_to(const std::filesystem::path& data, const std::filesystem::path& target, FileMode mode);

// Sends the file to a device as machine.ini names it: "tcp:HOST:PORT" or "file:PATH" (appended).
DWORD send_to_device(const std::string& device, const std::filesystem::path& data);

}  // namespace vwin::spooler
