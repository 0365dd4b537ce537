// The render failures of the command-line program in words (linux/cli/render_messages.h).
#include "linux/cli/render_messages.h"

#include <cstring>

#include "base/folders.h"
#include "base/path_format.h"
#include "cities/city_labels.h"
#include "linux/cli/picture_output.h"
#include "platform/file_ops.h"
#include "platform/posix/native_path.h"
#include "render/image_render.h"
#include "render/render_job.h"

namespace {

// The working map of the view, as a native path.
std::string workingMapPath(const ViewSettings& view)
{
    char name[sizeof view.mapName + 1] = {};
    std::memcpy(name, view.mapName, sizeof view.mapName);
    char path[maxPathLength];
    if (!formatPath(path, sizeof path, "%s\\%s.%s", programFolder, name, "map"))
        return std::string(name) + ".map";
    return nativePath(path);
}

// A map the render reads beside the working map, as a native path.
std::string otherMapPath(const char* folder, const char* base, int32_t width)
{
    char path[maxPathLength];
    if (!formatPath(path, sizeof path, "%s\\%s-%d.%s", folder, base, width, "map"))
        return std::string(base) + ".map";
    return nativePath(path);
}

std::string changedWhileRead(const std::string& map)
{
    return "the map " + map + " changed while it was read (another program rewrote it?); the old picture is kept";
}

}  // namespace

std::string describeRenderFailure(int32_t code, const ViewSettings& view, const std::string& picture)
{
    std::string map = workingMapPath(view);
    switch (code) {
    case imageMapMissing:
        if (fileExists(map.c_str()))
            return "the working map " + map + " is damaged: its size does not match the size it names";
        return "the working map " + map + " is missing (run lumaterra extract, or choose another mapName)";
    case renderSurfaceMapNotOpened:
        return "the working map " + map + " cannot be opened";
    case renderSurfaceMapChanged:
        return changedWhileRead(map);
    case renderUrbanMapChanged:
        return changedWhileRead(otherMapPath(programFolder, "Urban", view.mapWidth));
    case renderCloudMapChanged:
        return changedWhileRead(otherMapPath(dataFolder, preferences.cloudType == 0 ? "Clouds1" : "Clouds2", view.mapWidth));
    case renderTempNotCreated:
        return "the picture " + picture + " cannot be created (is its folder writable?)";
    case pictureNotEncoded:
        return "the picture " + picture + " cannot be written";
    case renderPictureNotPlaced:
        return "the finished picture cannot be put in place of " + picture +
               " (a folder in the way, or a read-only or full disk?); the old one is kept";
    case renderHeaderNotWritten:
        return "the header of the picture " + picture + " cannot be written";
    case 6:
    case 7:
    case 8:
    case 9:
        return "the smoothing pass over " + picture + " failed";
    case labelBitmapNotOpened:
        return "the picture " + picture + " cannot be opened to draw the city labels";
    case labelHeadersNotRead:
        return "the headers of " + picture + " cannot be read to draw the city labels";
    default:
        return "the city labels cannot be drawn on " + picture;
    }
}
