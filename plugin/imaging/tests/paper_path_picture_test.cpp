// PaperPathPictureId: the picture of each event for the feed box and the cut selection.
#include "imaging/paper_path_picture.h"

#include <gtest/gtest.h>

namespace imaging_testing {
namespace {

// One event's four expected picture ids: fed or not fed, each with and without a cut.
struct PictureCase {
  const char* event;
  int index;
  WORD fedNoCut, fedCut, notFedNoCut, notFedCut;
};

TEST(PaperPathPictureTest, EachEventFeedAndCut) {
  const PictureCase cases[] = {
      {"Start of Document", 0, 144, 143, 149, 145},
      {"Start of Page", 1, 147, 146, 149, 148},
      {"End of Page", 2, 141, 140, 139, 142},
      {"End of Document", 3, 137, 136, 139, 138},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    // Cut selections 1 and 2 must both give the cut picture, and 0 the uncut one.
    EXPECT_EQ(PaperPathPictureId(c.index, TRUE, 0), c.fedNoCut);
    EXPECT_EQ(PaperPathPictureId(c.index, TRUE, 1), c.fedCut);
    EXPECT_EQ(PaperPathPictureId(c.index, TRUE, 2), c.fedCut);
    EXPECT_EQ(PaperPathPictureId(c.index, FALSE, 0), c.notFedNoCut);
    EXPECT_EQ(PaperPathPictureId(c.index, FALSE, 1), c.notFedCut);
    EXPECT_EQ(PaperPathPictureId(c.index, FALSE, 2), c.notFedCut);
    // A negative cut selection counts as no cut.
    EXPECT_EQ(PaperPathPictureId(c.index, FALSE, -1), c.notFedNoCut);
  }
  // Event indexes outside 0 to 3 give id 0 whatever the feed and cut.
  EXPECT_EQ(PaperPathPictureId(4, TRUE, 1), 0);
  EXPECT_EQ(PaperPathPictureId(-1, TRUE, 1), 0);
}

}  // namespace
}  // namespace imaging_testing
