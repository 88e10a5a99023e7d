/*
 * Collects the listing entries of a job and formats them as text. add keeps at most
 * kMaxListingEntries entries, copying up to 11 bytes of the job from each entry's offset for
 * display; once full, add and count_omitted only count what is dropped. Unknown and malformed
 * entries raise the problem count whether kept or dropped, and to_text prints one fixed-width line
 * per kept entry and a closing line for the dropped ones.
 */
#include "listing.h"

#include <algorithm>
#include <cstdio>

#include "printer_model.h"

namespace vwin::printer {
namespace {

constexpr std::size_t kShownBytes = 11;

// Hex of the kept bytes, then ... when the entry is longer: a 14-byte command shows 11 bytes and
// ..., 32 + 4 = 36 characters, exactly the width of the bytes column.
std::string hex_bytes(const ListingEntry& entry) {
  std::string out;
  char byte[4];
  for (std::uint8_t b : entry.head) {
    std::snprintf(byte, sizeof byte, "%02X ", b);
    out += byte;
  }
  if (entry.length > entry.head.size()) out += "... ";
  if (!out.empty()) out.pop_back();
  return out;
}

const char* kind_tag(EntryKind kind) {
  switch (kind) {
    case EntryKind::unknown:
      return "UNKNOWN: ";
    case EntryKind::malformed:
      return "MALFORMED: ";
    default:
      return "";
  }
}

}  // namespace

void Listing::count_omitted(EntryKind kind) {
  if (kind == EntryKind::unknown || kind == EntryKind::malformed) ++problems_;
  ++omitted_;
}

void Listing::add(std::span<const std::uint8_t> job, std::size_t offset, std::size_t length, EntryKind kind,
                  std::string meaning) {
  if (full()) {
    count_omitted(kind);
    return;
  }
  if (kind == EntryKind::unknown || kind == EntryKind::malformed) ++problems_;
  ListingEntry entry;
  entry.offset = offset;
  entry.length = length;
  // An offset at or past the job's end shows no bytes instead of reading outside the span.
  const std::size_t shown = std::min({length, kShownBytes, job.size() - std::min(offset, job.size())});
  entry.head.assign(job.begin() + static_cast<std::ptrdiff_t>(offset),
                    job.begin() + static_cast<std::ptrdiff_t>(offset + shown));
  entry.kind = kind;
  entry.meaning = std::move(meaning);
  entries_.push_back(std::move(entry));
}

std::string Listing::to_text() const {
  std::string out = "offset    bytes                                 meaning\n";
  char line[80];
  for (const auto& entry : entries_) {
    std::snprintf(line, sizeof line, "%08zu  %-36s  ", entry.offset, hex_bytes(entry).c_str());
    out += line;
    out += kind_tag(entry.kind);
    out += entry.meaning;
    out += '\n';
  }
  if (omitted_ > 0) out += "... " + std::to_string(omitted_) + " more entries not listed\n";
  return out;
}

}  // namespace vwin::printer
