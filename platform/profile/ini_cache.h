// Parsed INI files kept per Linux path, so that repeated look-ups do not read and parse the file again.
// A file is read again when its stamp changes, and its bytes are compared again while its modification
// time is too recent to tell a later change apart. Attaching to another machine empties the cache.
#pragma once

#include <filesystem>
#include <memory>

#include "profile/ini_document.h"
#include "profile/ini_file.h"
#include "windef.h"

namespace vwin::profile {

struct CachedDocument {
  std::shared_ptr<const IniDocument> document;  // nullptr when the file cannot be read
  DWORD error = 0;                              // the last-error code then
};

CachedDocument cached_document(const std::filesystem::path& host);

// After this process rewrote a file: the document that is now on disk.
void remember_document(const std::filesystem::path& host, std::shared_ptr<const IniDocument> document,
                       const FileStamp& stamp, std::int64_t written_at_ns);
void forget_document(const std::filesystem::path& host);

}  // namespace vwin::profile
