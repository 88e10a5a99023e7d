#include "paper_path_picture.h"

namespace {

// Per event: fed and not cut, fed and cut, not fed and not cut, not fed and cut.
constexpr WORD kPictures[4][4] = {
    {144, 143, 149, 145},  // Start of Document
    {147, 146, 149, 148},  // Start of Page
    {141, 140, 139, 142},  // End of Page
    {137, 136, 139, 138},  // End of Document
};

}  // namespace

WORD PaperPathPictureId(int event, BOOL feedToCut, int cutSelection) {
  if (event < 0 || event > 3) return 0;
  const bool cut = cutSelection == 1 || cutSelection == 2;
  return kPictures[event][(feedToCut ? 0 : 2) + (cut ? 1 : 0)];
}
