// A local printer opened with full access and its level-2 information, closed on every path.
#pragma once

#include <string>
#include <vector>

#include "winspool.h"

class OpenedPrinter {
 public:
  enum class Read { Ok, NoMemory, Failed };

  explicit OpenedPrinter(const std::string& name);
  ~OpenedPrinter() { Close(); }
  OpenedPrinter(const OpenedPrinter&) = delete;
  OpenedPrinter& operator=(const OpenedPrinter&) = delete;

  bool IsOpen() const { return handle_ != nullptr; }
  HANDLE Handle() const { return handle_; }
  // Reads the level-2 information; Info() is valid after Ok.
  Read ReadInfo();
  const PRINTER_INFO_2A& Info() const { return *reinterpret_cast<const PRINTER_INFO_2A*>(buffer_.data()); }
  void Close();

 private:
  HANDLE handle_ = nullptr;
  std::vector<BYTE> buffer_;
};

// A field of the information, empty when null.
inline std::string Field(const char* text) {
  return text ? text : "";
}
