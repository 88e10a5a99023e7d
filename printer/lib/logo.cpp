/*
 * Turns logo bytes as received into dot grids and keeps the logo memory in a file. make_logo
 * stores the header sizes and data and decodes them into one darkness value per dot, mono dots
 * being 0 or 15 and gray dots 0..15. The file is an 8-byte magic, then for each logo a kind byte,
 * two 16-bit sizes, a 32-bit data length and the data, all little-endian; load rebuilds each logo
 * through make_logo, and save writes a temporary file, syncs it and renames it over the old one.
 */
#include "logo.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace vwin::printer {
namespace {

constexpr char kMagic[8] = {'V', 'P', 'N', 'V', 'L', 'O', 'G', '1'};

// Column c's bytes start at c * y; bit k (from the top bit) of its byte j is dot row 8j + k, so
// with y = 2 byte 3 holds rows 8..15 of column 1.
void decode_mono(Logo& logo) {
  const int columns = 8 * logo.size_a;
  const int bands = logo.size_b;
  logo.width = columns;
  logo.height = 8 * bands;
  logo.darkness.assign(static_cast<std::size_t>(logo.width) * static_cast<std::size_t>(logo.height), 0);
  for (int c = 0; c < columns; ++c) {
    for (int j = 0; j < bands; ++j) {
      const std::uint8_t byte =
          logo.data[static_cast<std::size_t>(c) * static_cast<std::size_t>(bands) + static_cast<std::size_t>(j)];
      for (int k = 0; k < 8; ++k) {
        if (byte & (0x80 >> k)) logo.darkness[static_cast<std::size_t>(8 * j + k) * columns + c] = 15;
      }
    }
  }
}

// Each picture row reads four plane rows of X bytes; planes 0..3 add 8, 4, 2 and 1, so a dot set
// in all four is 15 and one set only in plane 0 is 8. The X * Y * 8 data bytes make 8Y plane rows
// and so 2Y picture rows.
void decode_gray(Logo& logo) {
  const int row_bytes = logo.size_a;
  logo.width = 8 * row_bytes;
  logo.height = 2 * logo.size_b;  // 8 plane rows per unit, four plane rows per picture row
  logo.darkness.assign(static_cast<std::size_t>(logo.width) * static_cast<std::size_t>(logo.height), 0);
  for (int r = 0; r < logo.height; ++r) {
    std::uint8_t* out = logo.darkness.data() + static_cast<std::size_t>(r) * logo.width;
    for (int plane = 0; plane < 4; ++plane) {
      const std::uint8_t* in = logo.data.data() + static_cast<std::size_t>(4 * r + plane) * row_bytes;
      const int weight = 8 >> plane;
      for (int x = 0; x < logo.width; ++x) {
        if (in[x / 8] & (0x80 >> (x % 8))) out[x] = static_cast<std::uint8_t>(out[x] + weight);
      }
    }
  }
}

void put_u16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void put_u32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

// E.g. a = 2 and b = 3 announce 48 bytes; the 64-bit result holds the largest claim, 65535 * 65535
// * 8.
std::uint64_t logo_data_size(LogoKind kind, std::uint16_t size_a, std::uint16_t size_b) {
  (void)kind;  // both kinds carry size_a * size_b * 8 bytes
  return static_cast<std::uint64_t>(size_a) * size_b * 8;
}

std::shared_ptr<const Logo> make_logo(LogoKind kind, std::uint16_t size_a, std::uint16_t size_b,
                                      std::vector<std::uint8_t> data) {
  auto logo = std::make_shared<Logo>();
  logo->kind = kind;
  logo->size_a = size_a;
  logo->size_b = size_b;
  logo->data = std::move(data);
  if (kind == LogoKind::mono) {
    decode_mono(*logo);
  } else {
    decode_gray(*logo);
  }
  return logo;
}

// Numbers start at 1; 0, negative numbers and numbers past the count give nullptr.
std::shared_ptr<const Logo> LogoMemory::logo(int number) const {
  if (number < 1 || static_cast<std::size_t>(number) > logos_.size()) return nullptr;
  return logos_[static_cast<std::size_t>(number - 1)];
}

std::size_t LogoMemory::bytes_used() const {
  std::size_t total = 0;
  for (const auto& logo : logos_) total += logo->data.size();
  return total;
}

bool LogoMemory::load(const std::filesystem::path& file, std::string& error) {
  logos_.clear();
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened counts as no logos stored and is not an error.
  if (!in) return true;  // nothing stored yet
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = file.string() + ": not an NV logo memory file";
    return false;
  }
  std::size_t at = sizeof kMagic;
  while (at < bytes.size()) {
    // Each record starts with 9 header bytes: kind, two 16-bit sizes and a 32-bit length.
    if (bytes.size() - at < 9) {
      error = file.string() + ": logo record cut short";
      return false;
    }
    const auto kind = static_cast<LogoKind>(byte(at));
    const auto a = static_cast<std::uint16_t>(byte(at + 1) | byte(at + 2) << 8);
    const auto b = static_cast<std::uint16_t>(byte(at + 3) | byte(at + 4) << 8);
    const std::uint32_t length =
        byte(at + 5) | byte(at + 6) << 8 | byte(at + 7) << 16 | static_cast<std::uint32_t>(byte(at + 8)) << 24;
    at += 9;
    // The stored length must equal the size its header values announce, and the data must all be
    // present.
    if ((kind != LogoKind::mono && kind != LogoKind::gray) || length != logo_data_size(kind, a, b) ||
        bytes.size() - at < length) {
      error = file.string() + ": damaged logo record";
      logos_.clear();
      return false;
    }
    logos_.push_back(make_logo(
        kind, a, b,
        {bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + length)}));
    at += length;
  }
  return true;
}

bool LogoMemory::save(const std::filesystem::path& file, std::string& error) const {
  std::string out(kMagic, sizeof kMagic);
  for (const auto& logo : logos_) {
    out += static_cast<char>(logo->kind);
    put_u16(out, logo->size_a);
    put_u16(out, logo->size_b);
    put_u32(out, static_cast<std::uint32_t>(logo->data.size()));
    out.append(reinterpret_cast<const char*>(logo->data.data()), logo->data.size());
  }
  // Written beside and renamed over, so a crash leaves either the old memory or the new one.
  const std::filesystem::path temporary = file.string() + ".new";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) {
    error = "cannot write " + temporary.string();
    return false;
  }
  const bool written =
      std::fwrite(out.data(), 1, out.size(), f) == out.size() && std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
  const bool closed = std::fclose(f) == 0;
  std::error_code ec;
  if (!written || !closed) {
    // A failed write removes the temporary file and leaves the old one untouched.
    std::filesystem::remove(temporary, ec);
    error = "cannot write " + temporary.string();
    return false;
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    error = "cannot replace " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace vwin::printer
