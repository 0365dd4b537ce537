// Ids of the test dialog that holds every dialog helper and custom control;
// included by the resource script and the tests. The ids of the program's
// own controls (1046, 1124 to 1127) are those of the main, camera-path and
// additional-maps dialogs.
#pragma once

#define IDD_CONTROLS 100

#define IDC_MINUTES 200
#define IDC_ORIGIN_X 201
#define IDC_LATITUDE 202
#define IDC_NORTH_SOUTH 203
#define IDC_LONGITUDE 204
#define IDC_EAST_WEST 205

#define IDC_AMOUNT_SLIDER 210
#define IDC_AMOUNT_EDIT 211
#define IDC_AMOUNT_SPIN 212
#define IDC_ADJUST_SLIDER 213
#define IDC_ADJUST_EDIT 214
#define IDC_ADJUST_SPIN 215
#define IDC_SMOOTH_SLIDER 216
#define IDC_SMOOTH_EDIT 217
#define IDC_SMOOTH_SPIN 218

#define IDC_SWATCH_A 220
#define IDC_SWATCH_B 221
#define IDC_CHANGE_COLOR 222

#define IDC_PRESET_LIST 230
#define IDC_PLAIN_BUTTON 231
#define IDC_WAYPOINT_LIST 232
#define IDC_NUMBERS_GROUP 233
#define IDC_ENABLE_A 234
#define IDC_ENABLE_B 235

#define IDC_MAP_LIST 1046
#define IDC_HYPERLINK 1124
#define IDC_CAMERA_MAP 1125
#define IDC_VIEWPOINT_AREA 1126
#define IDC_SCREEN_AREA 1127
