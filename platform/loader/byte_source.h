// Random access to the bytes of a file or of memory, every read checked against the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace vwin::loader {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills `out` from `offset`; false when the range is not entirely inside the source.
  virtual bool read(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;

  std::optional<std::uint16_t> u16(std::uint64_t offset) const;
  std::optional<std::uint32_t> u32(std::uint64_t offset) const;
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override;

 private:
  std::span<const std::uint8_t> bytes_;
};

class FileSource : public ByteSource {
 public:
  // nullopt with `err` set to errno when the file cannot be opened for reading.
  static std::optional<FileSource> open(const std::filesystem::path& file, int& err);
  ~FileSource() override;
  FileSource(FileSource&& other) noexcept;
  FileSource& operator=(FileSource&&) = delete;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override;

 private:
  FileSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  int fd_;
  std::uint64_t size_;
};

}  // namespace vwin::loader
