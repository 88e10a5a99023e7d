#include "files/file_object.h"

#include <sys/stat.h>
#include <unistd.h>

namespace vwin::files {

FileObject::~FileObject() {
  if (delete_on_close_.empty()) return;
  // Only the file this handle opened: the name may have been given to another file since.
  struct stat opened {
  }, named{};
  if (fstat(fd_.get(), &opened) == 0 && ::stat(delete_on_close_.c_str(), &named) == 0 &&
      opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
    ::unlink(delete_on_close_.c_str());
}

}  // namespace vwin::files
