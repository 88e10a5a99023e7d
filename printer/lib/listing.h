// The readable listing of a job: one entry per command or text run, with the offset and the bytes it
// came from and what the printer made of them. Unknown and malformed input is listed as such.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "printer_model.h"

namespace vwin::printer {

enum class EntryKind { command, text, unknown, malformed };

struct ListingEntry {
  std::size_t offset = 0;
  std::size_t length = 0;
  std::vector<std::uint8_t> head;  // the first bytes of the command, for display
  EntryKind kind = EntryKind::command;
  std::string meaning;
};

class Listing {
 public:
  void add(std::span<const std::uint8_t> job, std::size_t offset, std::size_t length, EntryKind kind,
           std::string meaning);
  // Whether entries are no longer kept (only counted): callers skip formatting their meaning then.
  bool full() const { return entries_.size() >= kMaxListingEntries; }
  void count_omitted(EntryKind kind);
  const std::vector<ListingEntry>& entries() const { return entries_; }
  std::size_t omitted() const { return omitted_; }
  std::size_t problems() const { return problems_; }
  // The listing as text: "offset  bytes  meaning" lines.
  std::string to_text() const;

 private:
  std::vector<ListingEntry> entries_;
  std::size_t omitted_ = 0;
  std::size_t problems_ = 0;
};

}  // namespace vwin::printer
