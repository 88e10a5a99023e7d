// Sending a spooled job's bytes to a device: a TCP connection (a network printer's raw port, or the
// device machine.ini connects to a local port) or a file that the bytes are appended to or written into.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "windef.h"

namespace vwin::spooler {

// How long a delivery waits, in machine time: for the connection to a device that is not there (a
// printer's "device not selected" timeout, 15 seconds unless the printer says otherwise), and for a
// device that takes no bytes (its transmission retry timeout, 45 seconds).
struct DeliveryTimeouts {
  std::uint64_t connect_ms = 15000;
  std::uint64_t stall_ms = 45000;
};

// Connects and sends the whole file; ERROR_SUCCESS or the reason it failed: ERROR_BAD_NETPATH for an
// unknown host, ERROR_NOT_CONNECTED when no connection was made within the timeout, ERROR_SEM_TIMEOUT
// when the device took nothing for the stall timeout, ERROR_WRITE_FAULT when the connection broke.
DWORD send_file_over_tcp(const std::string& host, std::uint16_t port, const std::filesystem::path& data,
                         const DeliveryTimeouts& timeouts = {});

enum class FileMode { append, replace };
DWORD copy_file_to(const std::filesystem::path& data, const std::filesystem::path& target, FileMode mode);

// Sends the file to a device as machine.ini names it: "tcp:HOST:PORT" or "file:PATH" (appended).
DWORD send_to_device(const std::string& device, const std::filesystem::path& data,
                     const DeliveryTimeouts& timeouts = {});

}  // namespace vwin::spooler
