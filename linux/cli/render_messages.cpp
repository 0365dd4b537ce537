// The render failures of the command-line program in words (linux/cli/render_messages.h).
#include "linux/cli/render_messages.h"

#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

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
    // A map name that fills its whole field has no terminating null. The buffer is one byte longer
    // and zeroed, so the copy ends properly in that case too.
    char name[sizeof view.mapName + 1] = {};
    std::memcpy(name, view.mapName, sizeof view.mapName);
    char path[maxPathLength];
    // A path too long for the buffer is not reported cut off; the message then names the bare map
    // file.
    if (!formatPath(path, sizeof path, "%s\\%s.%s", programFolder, name, "map"))
        return std::string(name) + ".map";
    return nativePath(path);
}

// A map the render reads beside the working map, as a native path.
std::string otherMapPath(const char* folder, const char* base, int32_t width)
{
    char path[maxPathLength];
    // For example, the base "Clouds1" and the width 2160 give "Clouds1-2160.map" in the folder,
    // built with backslashes and then turned into a native path.
    if (!formatPath(path, sizeof path, "%s\\%s-%d.%s", folder, base, width, "map"))
        return std::string(base) + ".map";
    return nativePath(path);
}

std::string changedWhileRead(const std::string& map)
{
    return "the map " + map + " changed while it was read (another program rewrote it?); the old picture is kept";
}

// The picture's size as a bitmap, 0 when the view names none.
uint64_t pictureBytes(const ViewSettings& view)
{
    if (view.outputWidth <= 0 || view.outputHeight <= 0)
        return 0;
    // Rows are rounded up to a multiple of four bytes: a width of 5 gives 15 + 3 = 18, 18 / 4 = 4,
    // so 16 bytes. The 54 are the bitmap's two headers. The same figure serves for a PNG or JPEG,
    // whose encoded size is not known here.
    return static_cast<uint64_t>((view.outputWidth * 3 + 3) / 4 * 4) * view.outputHeight + 54;
}

// " (cause)", or the question that the picture's messages asked before the cause was known.
std::string causeOrQuestion(const std::string& picture, const ViewSettings& view, const char* question)
{
    // The result brings its own colon or opening bracket, so callers append it directly to their
    // sentence.
    std::string cause = whyFileNotWritten(picture, pictureBytes(view));
    return cause.empty() ? std::string(" (") + question + ")" : ": " + cause;
}

}  // namespace

// The checks run from the folder's existence to its permissions to the free space, and the first
// that fails is the answer. They look at the state now, after the failure, so a cause that has
// gone in the meantime gives an empty text.
std::string whyFileNotWritten(const std::string& file, uint64_t needed)
{
    size_t slash = file.rfind('/');
    // "a.png" gives ".", "/a.png" gives "/" and "/x/y/a.png" gives "/x/y". The root needs its own
    // case, since cutting at slash 0 would leave an empty name.
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return "the folder " + folder + " does not exist";
    if (access(folder.c_str(), W_OK) != 0)
        return "the folder " + folder + " is not writable";
    struct statvfs space;
    if (statvfs(folder.c_str(), &space) != 0)
        return std::string();
    // f_bavail counts the blocks open to ordinary users, without those reserved for root, in units
    // of f_frsize.
    uint64_t freeBytes = static_cast<uint64_t>(space.f_bavail) * space.f_frsize;
    // When the size is unknown, less than 64 kB free counts as full. In the message the free space
    // is rounded down and the need up, so 1025 bytes needed show as 2 kB and the shortage is not
    // hidden by rounding.
    if (freeBytes < (needed > 0 ? needed : 65536))
        return "no space left on the disk of " + folder + " (" + std::to_string(freeBytes / 1024) + " kB free" +
               (needed > 0 ? ", " + std::to_string((needed + 1023) / 1024) + " kB needed)" : ")");
    return std::string();
}

// The case labels come from several headers. A new render code must differ from all of them, or
// the switch does not compile, and without a case of its own it is reported as a city label
// failure.
std::string describeRenderFailure(int32_t code, const ViewSettings& view, const std::string& picture)
{
    std::string map = workingMapPath(view);
    switch (code) {
    case imageMapMissing:
        // One code covers both a missing map and one of the wrong size; whether the file is there
        // now tells the two apart.
        if (fileExists(map.c_str()))
            return "the working map " + map + " is damaged: its size does not match the size it names";
        return "the working map " + map + " is missing (run lumaterra extract, or choose another mapName)";
    case renderSurfaceMapNotOpened:
        return "the working map " + map + " cannot be opened";
    case renderSurfaceMapChanged:
        return changedWhileRead(map);
    case renderUrbanMapChanged:
        return changedWhileRead(otherMapPath(programFolder, "Urban", view.mapWidth));
    // The working map and the Urban map lie in the program folder, but the cloud maps are made in
    // the data folder. The type set in the preferences picks between the two series.
    case renderCloudMapChanged:
        return changedWhileRead(
            otherMapPath(dataFolder, preferences.cloudType == 0 ? "Clouds1" : "Clouds2", view.mapWidth));
    case renderTempNotCreated:
        return "the picture " + picture + " cannot be created" +
               causeOrQuestion(picture, view, "is its folder writable?");
    case pictureNotEncoded:
        return "the picture " + picture + " cannot be written" + causeOrQuestion(picture, view, "a full disk?");
    // The closing words about the old picture come after the cause, so they stand whether the
    // cause was found or only asked about.
    case renderPictureNotPlaced:
        return "the finished picture cannot be put in place of " + picture +
               causeOrQuestion(picture, view, "a folder in the way, or a read-only or full disk?") +
               "; the old one is kept";
    case renderHeaderNotWritten:
        return "the header of the picture " + picture + " cannot be written";
    // These codes all belong to the smoothing pass and share one message.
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
