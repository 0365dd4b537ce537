// Resource ids of the main program, shared by the resource script and the
// code: dialogs, controls, menu commands, icons and string-table entries.
// Plain macros, because the resource compiler reads this file too.
#pragma once

// Icons: the program icon and the twelve progress frames 202..213.
#define IDI_PROGRAM 201
#define IDI_PROGRESS_FIRST 202
#define IDI_PROGRESS_LAST 213

// The tray menu (its first submenu is shown).
#define IDM_TRAY 101

// Dialogs.
#define IDD_MAIN 500
#define IDD_PROGRESS 501
#define IDD_ABOUT 506

// Controls of the main dialog.
#define IDC_MAIN_TABS 1117
#define IDC_APPLY 1001
#define IDC_ABOUT 1000
#define IDC_OPTIONS 1019
#define IDC_PRESET 1020
#define IDC_HELP_BUTTON 9
#define IDC_ACTIVE 1039
#define IDC_ACTIVATE_MINUTES 1068
#define IDC_ACTIVATE_SPIN 1111
#define IDC_ACTIVATE_UNIT 1124
#define IDC_UPDATE_ENABLED 1038
#define IDC_UPDATE_MINUTES 1067
#define IDC_UPDATE_SPIN 1110
#define IDC_UPDATE_UNIT 1123
#define IDC_ORIGIN_X 1073
#define IDC_ORIGIN_Y 1074
#define IDC_RANDOM_POSITION 1034
#define IDC_RANDOM_SIZE 1035
#define IDC_MAP_LIST 1046
#define IDC_ZOOM_SLIDER 1096
#define IDC_ZOOM_EDIT 1072
#define IDC_VIEWPOINT_TEXT 1069
#define IDC_DAY_VIEW 1031
#define IDC_DAY_VIEW_ADVANCED 1015
#define IDC_NIGHT_VIEW 1033
#define IDC_NIGHT_VIEW_ADVANCED 1018
#define IDC_CLOUDS 1030
#define IDC_CLOUDS_ADVANCED 1009
#define IDC_CITIES 1027
#define IDC_CITIES_ADVANCED 1006
#define IDC_BACKGROUND 1026
#define IDC_BACKGROUND_ADVANCED 1004
#define IDC_SMOOTHING 1145
#define IDC_SMOOTHING_ADVANCED 1003
#define IDC_PROJECTION 1047
#define IDC_VIEW_SELECTED_AREA 1083
#define IDC_VIEW_FROM_SUN 1085
#define IDC_VIEW_CAMERA_PATH 1082
#define IDC_VIEW_RANDOM 1084
#define IDC_SUN_LATITUDE 1070
#define IDC_SUN_NORTH_SOUTH 1048
#define IDC_SUN_LONGITUDE 1071
#define IDC_SUN_EAST_WEST 1049
#define IDC_DEFINE_CAMERA_PATH 1024
#define IDC_KEEP_VIEWPOINT 1040
#define IDC_SCREEN_AREA 1127
#define IDC_VIEWPOINT_AREA 1126

// Controls of the About box.
#define IDC_ABOUT_VERSION 1150

// Controls of the status windows (progress dialog, option pages).
#define IDC_STATUS_TEXT 1120
#define IDC_STATUS_PROGRESS 1079
#define IDC_PROGRESS_MESSAGE 1121

// Menu and dialog commands.
#define IDM_SHOW_OPTIONS 40001
#define IDM_SCREEN_SAVER 40002
#define IDM_DOWNLOAD_CLOUDS 40005
#define IDM_QUIT 40032
#define IDM_UPDATE_WALLPAPER 40034

// String-table entries.
#define IDS_MAIN_WINDOW_FAILED 10
#define IDS_NOT_INSTALLED 11
#define IDS_MAP_FILE_FAILED 13
#define IDS_WALLPAPER_NOT_UPDATED 15
#define IDS_SCREEN_SAVER_NOT_UPDATED 16
#define IDS_SCREEN_PREVIEW_NOT_UPDATED 17
#define IDS_MAP_PREVIEW_NOT_UPDATED 18
#define IDS_DELETE_FILE 19
#define IDS_PRESET_NOT_SAVED 20
#define IDS_PRESET_VERSION 21
#define IDS_PRESET_DAMAGED 22
#define IDS_CAMERA_PATH_NOT_SAVED 23
#define IDS_MANUAL_NOT_DISPLAYED 28
#define IDS_MANUAL_NOT_FOUND 29
#define IDS_CLOUD_FILES_FAILED 30
