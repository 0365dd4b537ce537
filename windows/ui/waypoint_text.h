// The texts of the Camera path dialog's waypoint list: one line per waypoint
// with four tab-separated columns (latitude, longitude, minutes, zoom in
// percent), the column under the pointer, a cell's text, and reading what
// the user typed into a cell back into the waypoint. Platform-independent
// (plain text and numbers); texts are Windows-1252, 0xB0 the degree sign.
#pragma once
#include <cstddef>
#include <cstdint>

struct CameraPoint;

// Columns of a line, and of the cell editor.
enum WaypointColumn : int32_t { latitudeColumn = 0, longitudeColumn = 1, minutesColumn = 2, zoomColumn = 3 };

// "12\260 N\t45\260 W   \t08:45\t100": waypoint 0 shows its start time of
// day, the others the minutes of the leg to them.
void formatWaypointLine(const CameraPoint& point, int index, char* line, size_t size);

// The column of a pointer x in a list item whose left edge is left, with the
// three tab stops in pixels.
int32_t waypointColumnAt(int32_t x, int32_t left, const int32_t tabPixels[3]);

// The column's field of a line, without trailing blanks (size bytes at most).
void waypointCellText(const char* line, int32_t column, char* text, size_t size);

// Puts a committed cell text into the waypoint. Degrees: the first number of
// the text (what comes before its first digit is skipped, a minus sign too),
// negative when the text holds an upper-case "W" or "S"; a text without a
// digit leaves the angle as it was. Start time (waypoint 0): "%d:%d", hours
// 0..23 and minutes 0..59, a part not read counting 0. Other minutes and the
// zoom in percent: the text's leading whole number (0 when there is none).
void applyWaypointCell(CameraPoint& point, int index, int32_t column, const char* text);
