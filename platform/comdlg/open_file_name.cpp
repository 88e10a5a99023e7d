// GetOpenFileNameW/A: the structure checked and read, the dialog run (comdlg/file_dialog.h), and the
// choice written back: the path into lpstrFile (or FNERR_BUFFERTOOSMALL with the size needed in its
// first two bytes), the offsets of the file name and of the extension, the file title, the type shown,
// and the current directory moved to the file's folder unless OFN_NOCHANGEDIR.
#include <cstddef>
#include <cstring>

#include "base/base.h"
#include "comdlg/extended_error.h"
#include "comdlg/file_dialog.h"
#include "commdlg.h"
#include "machine/machine.h"

namespace vwin::comdlg {
namespace {

template <typename Ofn>
DWORD structure_error(const Ofn* ofn) {
  if (!ofn) return CDERR_INITIALIZATION;
  if (ofn->lStructSize != sizeof(Ofn) && ofn->lStructSize != offsetof(Ofn, pvReserved)) return CDERR_STRUCTSIZE;
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) return CDERR_INITIALIZATION;
  if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) return CDERR_NOHOOK;
  if ((ofn->Flags & OFN_ENABLETEMPLATE) && !ofn->lpTemplateName) return CDERR_NOTEMPLATE;
  return 0;
}

// A filter list in ANSI ("a\0*.a\0\0") as the same list in UTF-16.
std::u16string wide_filter_list(const char* list) {
  std::u16string wide;
  for (; list && *list; list += std::strlen(list) + 1) wide += ansi_to_wide(list) + u'\0';
  return wide + u'\0';
}

// The custom filter buffer in ANSI: its one pair, in UTF-16.
std::u16string wide_custom_filter(const char* buffer) {
  const char* patterns = buffer + std::strlen(buffer) + 1;
  return ansi_to_wide(buffer) + u'\0' + ansi_to_wide(patterns) + u'\0';
}

std::u16string encode(std::u16string_view text, char16_t) {
  return std::u16string(text);
}
std::string encode(std::u16string_view text, char) {
  return wide_to_ansi(text);
}

// Writes the choice into the caller's structure; false (extended error set) when lpstrFile is too small.
template <typename Ofn, typename Char>
bool write_choice(Ofn* ofn, const FileDialogRequest& request, const FileDialogChoice& choice) {
  const auto path = encode(choice.path, Char{});
  if (path.size() + 1 > ofn->nMaxFile) {
    const auto needed = static_cast<WORD>(std::min<std::size_t>(path.size() + 1, 0xFFFF));
    if (ofn->nMaxFile * sizeof(Char) >= sizeof(WORD)) std::memcpy(ofn->lpstrFile, &needed, sizeof(WORD));
    set_extended_error(FNERR_BUFFERTOOSMALL);
    return false;
  }
  std::memcpy(ofn->lpstrFile, path.c_str(), (path.size() + 1) * sizeof(Char));
  const std::size_t slash = choice.path.find_last_of(u'\\');
  const std::u16string_view name = std::u16string_view(choice.path).substr(slash + 1);
  const std::size_t dot = name.find_last_of(u'.');
  ofn->nFileOffset = static_cast<WORD>(encode(choice.path.substr(0, slash + 1), Char{}).size());
  ofn->nFileExtension = dot == std::u16string_view::npos ? static_cast<WORD>(path.size())
                        : dot + 1 == name.size()
                            ? 0
                            : static_cast<WORD>(encode(choice.path.substr(0, slash + 2 + dot), Char{}).size());
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
    auto title = encode(name, Char{});
    title.resize(std::min<std::size_t>(title.size(), ofn->nMaxFileTitle - 1));
    std::memcpy(ofn->lpstrFileTitle, title.c_str(), (title.size() + 1) * sizeof(Char));
  }
  ofn->nFilterIndex = choice.type_index;
  const bool other_extension =
      !request.default_extension.empty() &&
      (dot == std::u16string_view::npos || !iequals(name.substr(dot + 1), request.default_extension));
  ofn->Flags =
      other_extension ? ofn->Flags | OFN_EXTENSIONDIFFERENT : ofn->Flags & ~static_cast<DWORD>(OFN_EXTENSIONDIFFERENT);
  if (!(ofn->Flags & OFN_NOCHANGEDIR)) set_current_directory(choice.path.substr(0, std::max<std::size_t>(slash, 3)));
  return true;
}

template <typename Ofn, typename Char>
BOOL open_file_name(Ofn* ofn, const FileDialogRequest& request) {
  const auto choice = run_file_dialog(request);
  return choice && write_choice<Ofn, Char>(ofn, request, *choice) ? TRUE : FALSE;
}

}  // namespace
}  // namespace vwin::comdlg

extern "C" {

BOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW lpofn) {
  using namespace vwin::comdlg;
  set_extended_error(structure_error(lpofn));
  if (CommDlgExtendedError()) return FALSE;
  FileDialogRequest request;
  request.title = vwin::wview(lpofn->lpstrTitle);
  request.types = parse_filter_list(lpofn->lpstrFilter);
  if (lpofn->nMaxCustFilter >= 2) request.custom_type = parse_custom_filter(lpofn->lpstrCustomFilter);
  request.type_index = lpofn->nFilterIndex;
  request.initial_dir = vwin::wview(lpofn->lpstrInitialDir);
  request.default_extension = vwin::wview(lpofn->lpstrDefExt);
  request.flags = lpofn->Flags;
  return open_file_name<OPENFILENAMEW, WCHAR>(lpofn, request);
}

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA lpofn) {
  using namespace vwin::comdlg;
  set_extended_error(structure_error(lpofn));
  if (CommDlgExtendedError()) return FALSE;
  FileDialogRequest request;
  request.title = lpofn->lpstrTitle ? vwin::ansi_to_wide(lpofn->lpstrTitle) : u"";
  request.types = parse_filter_list(wide_filter_list(lpofn->lpstrFilter).c_str());
  if (lpofn->nMaxCustFilter >= 2 && lpofn->lpstrCustomFilter)
    request.custom_type = parse_custom_filter(wide_custom_filter(lpofn->lpstrCustomFilter).c_str());
  request.type_index = lpofn->nFilterIndex;
  request.initial_dir = lpofn->lpstrInitialDir ? vwin::ansi_to_wide(lpofn->lpstrInitialDir) : u"";
  request.default_extension = lpofn->lpstrDefExt ? vwin::ansi_to_wide(lpofn->lpstrDefExt) : u"";
  request.flags = lpofn->Flags;
  return open_file_name<OPENFILENAMEA, char>(lpofn, request);
}

}  // extern "C"
