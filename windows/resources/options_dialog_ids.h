// Resource ids of the Options dialog (510) and its three pages, General
// (600), Clouds (601) and Internet (602), shared by their resource script
// and the code. The status line and bar (1120, 1079) are the status
// window's ids of resource_ids.h. Plain macros for the resource compiler.
#pragma once

#define IDD_OPTIONS 510
#define IDD_OPTIONS_GENERAL 600
#define IDD_OPTIONS_CLOUDS 601
#define IDD_OPTIONS_INTERNET 602

// The frame.
#define IDC_OPTIONS_TABS 1146
#define IDC_OPTIONS_PAGE_AREA 1112
#define IDC_OPTIONS_HELP 9

// General page.
#define IDC_START_WITH_WINDOWS 1040
#define IDC_DELAY_LABEL 1133
#define IDC_DELAY_EDIT 1066
#define IDC_DELAY_SPIN 1108
#define IDC_DELAY_UNIT 1134
#define IDC_SHOW_MAIN_DIALOG 1041
#define IDC_LOW_PRIORITY 1039
#define IDC_SHOW_TRAY_ICON 1037
#define IDC_SHOW_OLD_IMAGE 1036
#define IDC_DISABLE_WALLPAPER 1033
#define IDC_MULTI_MONITOR 1032
#define IDC_TIME_BIAS_EDIT 1064
#define IDC_TIME_BIAS_SPIN 1107
#define IDC_UTC_CLOCK 1128
#define IDC_TERMINATOR_EDIT 1060
#define IDC_TERMINATOR_SPIN 1103

// Clouds page.
#define IDC_CLOUD_TYPE 1137
#define IDC_CLOUD_RANDOM 1081
#define IDC_CLOUD_EVERY 1080
#define IDC_CLOUD_MANUAL 1082
#define IDC_CLOUD_INTERVAL 1147
#define IDC_CLOUD_INTERVAL_UNIT 1112
#define IDC_DOWNLOAD_NOW 1017
#define IDC_AUTHORIZATION_LABEL 1163
#define IDC_LAST_DOWNLOAD 1118
#define IDC_LAST_CHECK 1119
#define IDC_CLOUD_SOURCE 1165  // where the built-in satellite clouds come from, with their credit

// Clouds and Internet pages: the user name and password of an authorization.
#define IDC_USER_NAME_LABEL 1158
#define IDC_USER_NAME 1152
#define IDC_PASSWORD_LABEL 1159
#define IDC_PASSWORD 1153

// Internet page.
#define IDC_PROXY_NONE 1148
#define IDC_PROXY_USE 1149
#define IDC_PROXY_HOST_LABEL 1155
#define IDC_PROXY_HOST 1156
#define IDC_PROXY_PORT_LABEL 1157
#define IDC_PROXY_PORT 1150
#define IDC_PROXY_TUNNEL 1160
#define IDC_PROXY_NEEDS_AUTH 1151
#define IDC_TEST_NOW 1154

// The General page's clock timer.
#define IDT_OPTIONS_CLOCK 4369
