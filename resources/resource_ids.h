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

// Controls of the main dialog.
#define IDC_MAIN_TABS 1117
#define IDC_APPLY 1001
#define IDC_ABOUT 1000
#define IDC_OPTIONS 1019
#define IDC_PRESET 1020
#define IDC_HELP_BUTTON 9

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
#define IDS_CAMERA_PATH_NOT_SAVED 23
#define IDS_MANUAL_NOT_DISPLAYED 28
#define IDS_MANUAL_NOT_FOUND 29
#define IDS_CLOUD_FILES_FAILED 30
