// Resource ids of the Camera path, Preset, Additional Maps and Cities
// dialogs, shared by windows/resources/path_dialogs.rc and the dialog code in windows/ui/.
// Plain macros, because the resource compiler reads this file too.
#pragma once

// The "Help" button of every dialog here.
#define IDC_DIALOG_HELP 9

// Dialogs.
#define IDD_PRESETS 505
#define IDD_CAMERA_PATH 508
#define IDD_CITIES_DIALOG 509
#define IDD_ADDITIONAL_MAPS 603

// Camera path dialog.
#define IDC_PATH_MAP_FRAME 1125
#define IDC_HEADER_MOVE_TO 1115
#define IDC_HEADER_MINUTES 1114
#define IDC_HEADER_ZOOM 1116
#define IDC_WAYPOINTS 1073
#define IDC_WAYPOINT_NEW 1013
#define IDC_WAYPOINT_DELETE 1011
#define IDC_WAYPOINT_CLEAR 1010
#define IDC_PATH_FILES 1077
#define IDC_PATH_SAVE_AS 1014
#define IDC_PATH_DELETE 1012

// Preset dialog.
#define IDC_PRESET_FILES 1078
#define IDC_PRESET_LOAD 1023
#define IDC_PRESET_SAVE_AS 1022
#define IDC_PRESET_DELETE 1016

// Additional Maps dialog.
#define IDC_MAPS_TITLE 1002
#define IDC_MAPS_LINK 1124
#define IDC_MAPS_DONT_SHOW 1164

// Cities dialog.
#define IDC_COUNTRY_LIST 1075
#define IDC_CITY_LIST 1074
#define IDC_CITY_ADD 1007
#define IDC_DISPLAY_LIST 1076
#define IDC_CITY_REMOVE 1008
#define IDC_LABEL_POSITION_TEXT 1132
#define IDC_LABEL_POSITION 1131
#define IDC_SHOW_CITY_NAME 1030
#define IDC_SHOW_LOCAL_TIME 1029
#define IDC_LABEL_SIZE 1053
#define IDC_LABEL_TEXT_COLOR 1043
#define IDC_LABEL_BOLD 1028
#define IDC_LABEL_SHADOW 1031
#define IDC_LABEL_OPACITY 1052
#define IDC_LABEL_BOX_COLOR 1044
#define IDC_LABEL_FRAME_COLOR 1045
#define IDC_LABEL_ARROW_COLOR 1046
#define IDC_LABEL_DEFAULTS 10
