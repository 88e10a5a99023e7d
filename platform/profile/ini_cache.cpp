/*
 * Keeps parsed INI documents in memory per host path, all behind one mutex. get stats the file and
 * reuses the cached document while its stamp matches and is not too recent to trust; otherwise it
 * rereads and reparses the file. put records a document that was just written, and erase drops
 * one. Every entry is cleared when the machine generation changes, or when a new path arrives at
 * kMaxFiles.
 */
#include "profile/ini_cache.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "base/base.h"
#include "machine/machine.h"

namespace vwin::profile {
namespace {

// Enough for every file a program of the package reads; beyond it the cache starts afresh.
constexpr std::size_t kMaxFiles = 256;

// verified_at_ns is when the stamp was last confirmed. It goes to stamp_is_racy together with the
// stamp to decide whether a matching stamp can be believed.
struct Entry {
  std::shared_ptr<const IniDocument> document;
  FileStamp stamp;
  std::int64_t verified_at_ns = 0;
};

class DocumentCache {
 public:
  CachedDocument get(const std::filesystem::path& host) {
    std::lock_guard guard(lock_);
    drop_if_other_machine();
    struct stat info {};
    // A failed stat also drops any stale entry, and the errno is mapped to an error code for the
    // caller.
    if (::stat(host.c_str(), &info) != 0) return fail(host, errno);
    const auto it = entries_.find(host.native());
    if (it != entries_.end() && it->second.stamp == stamp_of(info) &&
        !stamp_is_racy(it->second.stamp, it->second.verified_at_ns))
      return {it->second.document, 0};
    FileSnapshot snapshot;
    if (const int err = read_snapshot(host, snapshot)) return fail(host, err);
    Entry& entry = slot(host);
    // When the bytes are unchanged, the existing document object is kept, so holders of its
    // shared_ptr keep the same instance and only the stamp is refreshed. A new document is parsed
    // with the code page active at that moment.
    if (!entry.document || entry.document->bytes() != snapshot.bytes)
      entry.document = std::make_shared<const IniDocument>(std::move(snapshot.bytes), active_code_page());
    entry.stamp = snapshot.stamp;
    entry.verified_at_ns = snapshot.read_at_ns;
    return {entry.document, 0};
  }

  void put(const std::filesystem::path& host, std::shared_ptr<const IniDocument> document, const FileStamp& stamp,
           std::int64_t written_at_ns) {
    std::lock_guard guard(lock_);
    drop_if_other_machine();
    Entry& entry = slot(host);
    entry.document = std::move(document);
    entry.stamp = stamp;
    entry.verified_at_ns = written_at_ns;
  }

  void erase(const std::filesystem::path& host) {
    std::lock_guard guard(lock_);
    entries_.erase(host.native());
  }

 private:
  CachedDocument fail(const std::filesystem::path& host, int err) {
    entries_.erase(host.native());
    return {nullptr, error_from_errno(err, host)};
  }

  Entry& slot(const std::filesystem::path& host) {
    // The 257th distinct path clears everything rather than evicting one entry. A path already
    // present never triggers the clear.
    if (entries_.size() >= kMaxFiles && !entries_.count(host.native())) entries_.clear();
    return entries_[host.native()];
  }

  void drop_if_other_machine() {
    // Documents belong to one attached machine. After a re-attach the generation differs, and
    // every entry is dropped before it can be reused.
    if (generation_ == machine_generation()) return;
    entries_.clear();
    generation_ = machine_generation();
  }

  std::mutex lock_;
  std::uint64_t generation_ = 0;
  std::unordered_map<std::string, Entry> entries_;
};

DocumentCache& cache() {
  static DocumentCache instance;
  return instance;
}

}  // namespace

CachedDocument cached_document(const std::filesystem::path& host) {
  return cache().get(host);
}

void remember_document(const std::filesystem::path& host, std::shared_ptr<const IniDocument> document,
                       const FileStamp& stamp, std::int64_t written_at_ns) {
  cache().put(host, std::move(document), stamp, written_at_ns);
}

void forget_document(const std::filesystem::path& host) {
  cache().erase(host);
}

}  // namespace vwin::profile
