// Resource ids of the Font page (dialog 119), shared by its resource script and its code.
#pragma once

#define IDD_FONT 119

#define IDC_FONT_TREE 1069
#define IDC_FONT_NOTICE 1150

// The tree's images: the root, a font group, a font size.
#define IDI_FONT_ROOT 125
#define IDI_FONT_GROUP 126
#define IDI_FONT_LEAF 127
