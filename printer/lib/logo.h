// NV logos and the memory that keeps them. A logo is stored as the printer received it (its kind, the two
// size values of its header and its data bytes) and decoded into dots for printing.
//   monochrome: x bytes across (8x dots), y bands of 8 dots; data column by column, each column y bytes
//               from the top, topmost dot in the most significant bit, a set bit is a dot.
//   gray:       X bytes per plane row (8X dots), Y units of 8 plane rows; each picture row is four plane
//               rows for gray bits 7, 6, 5, 4; leftmost dot in the most significant bit; a set bit means
//               that bit of the gray level is 0 (dark). 16 levels of darkness.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vwin::printer {

enum class LogoKind : std::uint8_t { mono = 1, gray = 2 };

struct Logo {
  LogoKind kind = LogoKind::mono;
  std::uint16_t size_a = 0;  // x or X
  std::uint16_t size_b = 0;  // y or Y
  std::vector<std::uint8_t> data;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> darkness;  // width * height, 0 (no dot) .. 15 (full dot), top row first
};

// Bytes of data a header announces (64-bit: headers may claim far more than any memory holds).
std::uint64_t logo_data_size(LogoKind kind, std::uint16_t size_a, std::uint16_t size_b);
// A logo decoded from its header values and exactly logo_data_size() data bytes.
std::shared_ptr<const Logo> make_logo(LogoKind kind, std::uint16_t size_a, std::uint16_t size_b,
                                      std::vector<std::uint8_t> data);

// The logos in the printer's NV memory, numbered from 1. Copies share the logos themselves.
class LogoMemory {
 public:
  const std::vector<std::shared_ptr<const Logo>>& logos() const { return logos_; }
  std::shared_ptr<const Logo> logo(int number) const;
  void replace_all(std::vector<std::shared_ptr<const Logo>> logos) { logos_ = std::move(logos); }
  std::size_t bytes_used() const;

  // The memory as kept in its file; load gives an empty memory for a missing file and false (with the
  // reason) for a damaged one.
  bool load(const std::filesystem::path& file, std::string& error);
  bool save(const std::filesystem::path& file, std::string& error) const;

 private:
  std::vector<std::shared_ptr<const Logo>> logos_;
};

}  // namespace vwin::printer
