// The paper path pictures of the event dialog: the printer seen from above, paper coming off the roll on
// the left, under the print head, through the cutter and out on the right. Each picture shows where the
// printed text is when the event's commands run, whether the paper is fed to the cutter first (an orange
// arrow from the head to the cutter) and whether it is cut (a gap with red edges at the cutter).
#pragma once

#include <string>
#include <vector>

#include "raster.h"

namespace vwin::paperpath {

inline constexpr int kPictureWidth = 184;
inline constexpr int kPictureHeight = 61;

enum class Event { start, end };
// A document or a page; `either` for the pictures both share.
enum class Unit { document, page, either };
enum class Feed { none, to_cutter };
enum class Cut { none, cut };

struct Scene {
  Event event;
  Unit unit;
  Feed feed;
  Cut cut;
};

// One picture of the plug-in's resources: its bitmap resource number and file name.
struct PaperPathPicture {
  int resource;
  std::string file;
  Scene scene;
};

// The fourteen pictures, by resource number.
const std::vector<PaperPathPicture>& paper_path_pictures();

Raster draw_scene(const Scene& scene);

}  // namespace vwin::paperpath
