// Resource ids of the Main page (dialog 128), shared by its resource script and its code.
#pragma once

#define IDD_MAIN 128

// The pictures beside the (hidden) rotation choices: the page upright, and turned by 180 degrees.
#define IDB_MAIN_ROTATE_NORMAL 129
#define IDB_MAIN_ROTATE_180 130

// Document setting: print as graphics, zoom.
#define IDC_MAIN_DOCUMENT_GROUP 1119
#define IDC_MAIN_AS_GRAPHICS_LABEL 1120
#define IDC_MAIN_AS_GRAPHICS_YES 1061
#define IDC_MAIN_AS_GRAPHICS_NO 1062
#define IDC_MAIN_ZOOM 1073
#define IDC_MAIN_SCALE_LABEL 1121
#define IDC_MAIN_SCALE 1047
#define IDC_MAIN_SCALE_SPIN 1076

// Rotation (hidden).
#define IDC_MAIN_ROTATE_GROUP 1124
#define IDC_MAIN_ROTATE_NORMAL 1070
#define IDC_MAIN_ROTATE_180 1071
#define IDC_MAIN_ROTATE_NORMAL_PICTURE 1072
#define IDC_MAIN_ROTATE_180_PICTURE 1074

// Paper size and language.
#define IDC_MAIN_PAPER_LABEL 1122
#define IDC_MAIN_PAPER 1020
#define IDC_MAIN_LANGUAGE_LABEL 1123
#define IDC_MAIN_LANGUAGE 1021
#define IDC_MAIN_UPDATE_LANGUAGE 1049

// Driver log.
#define IDC_MAIN_LOG_GROUP 1209
#define IDC_MAIN_LOG 1208
#define IDC_MAIN_LOG_FOLDER 1052
#define IDC_MAIN_LOG_BROWSE 1210
#define IDC_MAIN_LOG_VIEWER 1211
#define IDC_MAIN_LOG_PRN 1212
#define IDC_MAIN_LOG_BMP 1213
#define IDC_MAIN_LOG_JPEG 1214
#define IDC_MAIN_LOG_SAVE_AS 1215
