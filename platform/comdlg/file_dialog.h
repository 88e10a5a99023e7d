// The file-open dialog without a person at the machine. The dialog is logged (title, folder, the type
// shown) and answered by the answer queued for it (a UI script line or the simulator) as a person picks
// a file from its list: the list shows the files of the chosen type, so a file of another type is
// refused, and so is a missing file under OFN_FILEMUSTEXIST or a missing folder under
// OFN_PATHMUSTEXIST. A refused answer fails the script at the answer's line and the dialog ends as
// cancelled. With no answer queued the dialog is cancelled. The dialog has no window, so a hook
// procedure or a custom template is not used.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "comdlg/file_filter.h"

namespace vwin::comdlg {

struct FileDialogRequest {
  std::u16string title;                 // empty: "Open"
  std::vector<FileType> types;          // from lpstrFilter
  std::optional<FileType> custom_type;  // from lpstrCustomFilter
  DWORD type_index = 0;                 // nFilterIndex: 0 the custom type, else from 1
  std::u16string initial_dir;
  std::u16string default_extension;
  DWORD flags = 0;
};

struct FileDialogChoice {
  std::u16string path;   // full Windows path
  DWORD type_index = 0;  // the type shown when the file was chosen
};

// The file chosen; nullopt when the dialog was cancelled.
std::optional<FileDialogChoice> run_file_dialog(const FileDialogRequest& request);

}  // namespace vwin::comdlg
