// What the graphics module offers the window system and its tests: surfaces, device contexts on them,
// bitmap files and PNG pictures.
#pragma once

#include "gdi/bitmap_files.h"
#include "gdi/png_writer.h"
#include "gdi/surface.h"
#include "gdi/surface_dc.h"
