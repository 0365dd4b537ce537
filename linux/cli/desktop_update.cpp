// The Linux wallpaper update: render, picture file, desktop.
#include "linux/cli/desktop_update.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <vector>

#include "base/data_files.h"
#include "base/data_folder.h"
#include "cities/city_database.h"
#include "linux/cli/render_messages.h"
#include "linux/desktop/desktop_backup.h"
#include "linux/desktop/desktop_wallpaper.h"
#include "linux/desktop/lock_screen.h"
#include "mapdata/bitmap_file.h"
#include "mapdata/image_encode.h"
#include "platform/file_ops.h"
#include "platform/posix/native_path.h"
#include "platform/small_files.h"
#include "render/image_render.h"
#include "render/render_job.h"
#include "settings/preferences.h"

namespace {

// Top-down rows of blue, green, red from a 24-bit bitmap file; false when
// the file is not one of the expected size.
bool readBitmapRows(const char* path, int32_t width, int32_t height, std::vector<uint8_t>& rows)
{
    int64_t size = fileSize(path);
    uint64_t stride = bitmapStride(width);
    // The comparison is signed, so a negative size is also refused before it could size the
    // buffer.
    if (size < static_cast<int64_t>(54 + stride * height))
        return false;
    std::vector<uint8_t> bitmap(static_cast<size_t>(size));
    if (readSmallFile(path, bitmap.data(), bitmap.size()) != size)
        return false;
    rows.resize(static_cast<size_t>(width) * 3 * height);
    // The file holds the bottom row first, from byte 54 on, so rows are taken in reverse: with a
    // height of 3, y = 0 reads file row 2. Only width * 3 bytes of each are copied, which leaves
    // out the padding at the row's end.
    for (int32_t y = 0; y < height; y++)
        std::memcpy(&rows[static_cast<size_t>(y) * width * 3], &bitmap[54 + (height - 1 - y) * stride],
                    static_cast<size_t>(width) * 3);
    return true;
}

// Renders the view at width x height into the bitmap file and reads it back.
int32_t renderRows(const ViewSettings& view, int32_t width, int32_t height, int64_t moment, const char* bitmapName,
                   std::vector<uint8_t>& rows)
{
    char path[maxPathLength];
    if (!dataFilePath(bitmapName, path))
        return renderTempNotCreated;
    // The preparation works on a copy, so that each monitor's render starts from the caller's
    // unchanged settings.
    ViewSettings copy = view;
    setDesktopSize(width, height);
    int32_t code = prepareImageRender(copy, width, height, preferences, moment);
    if (code == 0)
        code = renderView(path, copy, nullptr);
    // A bitmap that cannot be read back is reported with the same code as one that could not be
    // created.
    if (code == 0 && !readBitmapRows(path, width, height, rows))
        code = renderTempNotCreated;
    return code;
}

// Places one monitor's packed rows on the shared canvas, with m.x and m.y as its top left corner
// there. On a canvas 3840 wide, row 0 of a monitor at x = 1920, y = 0 starts at byte 5760. Nothing
// is clipped, so the monitor must lie wholly inside the canvas.
void copyInto(std::vector<uint8_t>& canvas, int32_t canvasWidth, const std::vector<uint8_t>& rows, const Monitor& m)
{
    for (int32_t y = 0; y < m.height; y++)
        std::memcpy(&canvas[(static_cast<size_t>(m.y + y) * canvasWidth + m.x) * 3],
                    &rows[static_cast<size_t>(y) * m.width * 3], static_cast<size_t>(m.width) * 3);
}

// Removes the earlier pictures "Lumaterra-*.png" of the folder, all but
// keep and the pieces cut from it for single monitors ("<keep>-<k>.png");
// every one when keep is empty.
void removeEarlierPictures(const std::string& folder, const std::string& keep)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    // Takes the file name out of keep, without folder, slash and ".png", and adds a dash. With
    // folder "/d" and keep "/d/Lumaterra-100.png" that is substr(3, 13), giving "Lumaterra-100-".
    // keep must therefore lie directly in folder and end in ".png".
    std::string keptStem =
        keep.empty() ? std::string() : keep.substr(folder.size() + 1, keep.size() - folder.size() - 5) + "-";
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // 14 is the length of "Lumaterra-" and ".png" together, so at least one character must
        // stand between them. Lock-screen pictures do not match, as their names go on with "Lock"
        // where the dash is expected here.
        bool picture =
            name.rfind("Lumaterra-", 0) == 0 && name.size() > 14 && name.compare(name.size() - 4, 4, ".png") == 0;
        // The test for an empty keep is needed because the stem is then empty too, and an empty
        // prefix matches each name. The dash that ends the stem keeps "Lumaterra-1000.png" from
        // passing as a piece of "Lumaterra-100.png".
        bool kept = !keep.empty() && (folder + "/" + name == keep || name.rfind(keptStem, 0) == 0);
        if (picture && !kept)
            std::remove((folder + "/" + name).c_str());
    }
    closedir(dir);
}

// Resolves links and relative parts, so that the path given to the desktop does not depend on this
// process's working directory. When realpath fails, the folder is used as it stands.
std::string absoluteDataFolder()
{
    std::string folder = nativePath(dataFolder);
    char resolved[PATH_MAX];
    return realpath(folder.c_str(), resolved) ? std::string(resolved) : folder;
}

const char backupFileName[] = "BackupWallpaper.txt";

// Before a picture of ours replaces the user's own wallpaper, that one is
// kept; while the desktop shows one of ours, the kept one stays as it is.
void keepUserWallpaper(DesktopKind kind, const std::string& folder)
{
    DesktopBackup current;
    if (!canRestoreWallpaper(kind) || !readDesktopWallpaper(kind, &current) || showsPictureFrom(current, folder))
        return;
    std::string text = backupText(current);
    writeDataFile(text.data(), backupFileName, static_cast<uint32_t>(text.size()));
}

}  // namespace

// The order of the steps protects the picture on show: the new PNG is written first, then the
// desktop is switched, and only then are earlier files deleted. A failure on the way returns
// before that deletion.
int32_t updateDesktopWallpaper(const WallpaperRequest& request, const ViewSettings& view, WallpaperOutcome* outcome)
{
    // The labels of the view's cities need the city files of the program folder.
    if (view.citiesEnabled && view.cityCount > 0)
        prepareCityFiles();
    SessionEnvironment session = readSessionEnvironment();
    std::vector<Monitor> monitors;
    // A requested size replaces the monitors by a single screen at 0,0, so eachMonitor has no
    // effect with it.
    if (request.width > 0)
        monitors.push_back({"screen", 0, 0, request.width, request.height});
    else
        monitors = listMonitors(request.desktop, session);
    if (monitors.empty())
        monitors.push_back({"screen", 0, 0, 1920, 1080});
    int32_t width, height;
    // copyInto relies on each monitor lying inside this width and height.
    spanMonitors(monitors, &width, &height);
    outcome->width = width;
    outcome->height = height;
    outcome->monitorCount = static_cast<int32_t>(monitors.size());

    std::vector<uint8_t> canvas;
    int32_t code;
    if (request.eachMonitor && monitors.size() > 1) {
        // Zero bytes leave black what no monitor covers. A 1920x1080 and a 1280x1024 monitor side
        // by side, tops level, need a canvas of 3200x1080, with 56 black rows under the second.
        canvas.assign(static_cast<size_t>(width) * height * 3, 0);
        code = 0;
        for (size_t k = 0; code == 0 && k < monitors.size(); k++) {
            std::vector<uint8_t> rows;
            // The monitors can share one bitmap file because renderRows has read it back before
            // the next render overwrites it.
            code = renderRows(view, monitors[k].width, monitors[k].height, request.moment, "LMMonitor.bmp", rows);
            if (code == 0)
                copyInto(canvas, width, rows, monitors[k]);
        }
        // Reached after a failed render too, so the monitor bitmap goes either way; the failure
        // message below uses only its path.
        char path[maxPathLength];
        if (dataFilePath("LMMonitor.bmp", path))
            deleteFile(path);
    } else {
        code = renderRows(view, width, height, request.moment, "Lumaterra.bmp", canvas);
    }
    if (code != 0) {
        char bitmap[maxPathLength];
        bool named =
            dataFilePath(request.eachMonitor && monitors.size() > 1 ? "LMMonitor.bmp" : "Lumaterra.bmp", bitmap);
        outcome->problem = describeRenderFailure(code, view, named ? nativePath(bitmap) : std::string("the picture"));
        return code;
    }

    std::vector<uint8_t> png;
    std::string folder = absoluteDataFolder();
    // The moment makes the name: 1700000000 gives "Lumaterra-1700000000.png", the pattern that
    // removeEarlierPictures looks for.
    outcome->picturePath = folder + "/Lumaterra-" + std::to_string(request.moment) + ".png";
    // The canvas rows have no padding, hence width * 3 as the distance between them. A write of
    // fewer bytes than the PNG has counts as a failure.
    if (encodePngColor(canvas.data(), width, height, width * 3, png) != 0 ||
        replaceFileWhole(outcome->picturePath.c_str(), png.data(), png.size()) != static_cast<int64_t>(png.size())) {
        std::string cause = whyFileNotWritten(outcome->picturePath, png.size());
        outcome->problem =
            "the picture " + outcome->picturePath + " cannot be written" + (cause.empty() ? "" : ": " + cause);
        return wallpaperPictureNotWritten;
    }

    WallpaperPicture picture;
    picture.path = outcome->picturePath;
    picture.width = width;
    picture.height = height;
    // Points into canvas without a copy, so canvas must stay alive and unchanged until
    // setDesktopWallpaper returns.
    picture.rows = canvas.data();
    // True for both ways of rendering, since each gives one picture that covers all the monitors.
    picture.spansMonitors = monitors.size() > 1;
    picture.monitors = monitors;
    // Has to run before the desktop is switched, because it reads what the desktop shows at this
    // moment.
    keepUserWallpaper(request.desktop, folder);
    code = setDesktopWallpaper(request.desktop, picture, &outcome->problem);
    if (code != 0) {
        // The desktop still shows the earlier picture: that one stays, the new one goes.
        std::remove(outcome->picturePath.c_str());
        // Shifts the desktop's codes clear of the render's and of 90: desktop code 2 is returned
        // as 102.
        return desktopCodeBase + code;
    }
    removeEarlierPictures(folder, outcome->picturePath);
    return 0;
}

namespace {

// Removes the earlier lock-screen pictures "LumaterraLock-*.png" of the
// folder, all but keep.
void removeEarlierLockPictures(const std::string& folder, const std::string& keep)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // 18 is "LumaterraLock-" plus ".png", again asking for at least one character between
        // them.
        bool picture =
            name.rfind("LumaterraLock-", 0) == 0 && name.size() > 18 && name.compare(name.size() - 4, 4, ".png") == 0;
        if (picture && folder + "/" + name != keep)
            std::remove((folder + "/" + name).c_str());
    }
    closedir(dir);
}

}  // namespace

// Follows the order of updateDesktopWallpaper, but makes a single render whatever eachMonitor
// says, and keeps no copy of the earlier lock-screen setting.
int32_t updateLockScreenPicture(const WallpaperRequest& request, const ViewSettings& view, WallpaperOutcome* outcome)
{
    if (view.citiesEnabled && view.cityCount > 0)
        prepareCityFiles();
    std::vector<Monitor> monitors;
    if (request.width > 0)
        monitors.push_back({"screen", 0, 0, request.width, request.height});
    else
        monitors = listMonitors(request.desktop, readSessionEnvironment());
    if (monitors.empty())
        monitors.push_back({"screen", 0, 0, 1920, 1080});
    // The lock screen shows one picture on each monitor: the size of the largest.
    int32_t width = 0, height = 0;
    // Compares areas in 64 bits: 2560x1440 (3686400) wins over 1920x1200 (2304000). Of equal areas
    // the first listed stays.
    for (const Monitor& m : monitors)
        if (static_cast<int64_t>(m.width) * m.height > static_cast<int64_t>(width) * height) {
            width = m.width;
            height = m.height;
        }
    outcome->width = width;
    outcome->height = height;
    outcome->monitorCount = static_cast<int32_t>(monitors.size());
    std::vector<uint8_t> rows;
    int32_t code = renderRows(view, width, height, request.moment, "LumaterraLock.bmp", rows);
    char bitmap[maxPathLength];
    bool named = dataFilePath("LumaterraLock.bmp", bitmap);
    if (code != 0) {
        outcome->problem = describeRenderFailure(code, view, named ? nativePath(bitmap) : std::string("the picture"));
        return code;
    }
    // The pixels are in rows by now, so the bitmap is no longer needed.
    if (named)
        deleteFile(bitmap);
    std::vector<uint8_t> png;
    std::string folder = absoluteDataFolder();
    outcome->picturePath = folder + "/LumaterraLock-" + std::to_string(request.moment) + ".png";
    if (encodePngColor(rows.data(), width, height, width * 3, png) != 0 ||
        replaceFileWhole(outcome->picturePath.c_str(), png.data(), png.size()) != static_cast<int64_t>(png.size())) {
        std::string cause = whyFileNotWritten(outcome->picturePath, png.size());
        outcome->problem =
            "the picture " + outcome->picturePath + " cannot be written" + (cause.empty() ? "" : ": " + cause);
        return wallpaperPictureNotWritten;
    }
    code = setLockScreenPicture(request.desktop, outcome->picturePath, &outcome->problem);
    if (code != 0) {
        // Removes the new file, as the lock screen was not switched to it; the earlier pictures
        // have not been touched yet.
        std::remove(outcome->picturePath.c_str());
        return desktopCodeBase + code;
    }
    removeEarlierLockPictures(folder, outcome->picturePath);
    return 0;
}

// Restores the desktop named in the backup; sessionDesktop only chooses the message when nothing
// is kept. The backup is deleted after a successful restore and not before, so a failed attempt
// can be repeated.
int32_t restoreUserWallpaper(DesktopKind sessionDesktop, std::string* messageOut)
{
    // Asked without a buffer, the call serves to get the length, and 0 is taken as no backup. The
    // second read must deliver exactly that length.
    uint32_t size = readDataFile(nullptr, backupFileName, 0);
    std::string text(size, '\0');
    if (size == 0 || readDataFile(text.data(), backupFileName, size) != size) {
        if (sessionDesktop != desktopUnknown && !canRestoreWallpaper(sessionDesktop))
            *messageOut = std::string("nothing to restore: ") + desktopName(sessionDesktop) +
                          " keeps no wallpaper setting that Lumaterra can read back, so set your own picture again in "
                          "the desktop's settings";
        else
            *messageOut = "nothing to restore: Lumaterra has not replaced a wallpaper of yours from this data folder";
        return restoreNothingKept;
    }
    DesktopBackup backup;
    if (!parseBackupText(text, &backup)) {
        *messageOut =
            "the kept wallpaper settings in " + nativePath(dataFolder) + "/" + backupFileName + " are damaged";
        return restoreFailed;
    }
    std::string problem;
    if (!restoreDesktopWallpaper(backup, &problem)) {
        *messageOut = problem;
        return restoreFailed;
    }
    // With the backup gone, a second restore reports that nothing is kept instead of setting the
    // old wallpaper again.
    char path[maxPathLength];
    if (dataFilePath(backupFileName, path))
        deleteFile(path);
    std::string folder = absoluteDataFolder();
    removeEarlierPictures(folder, std::string());  // all of ours: the desktop shows none of them now
    *messageOut = std::string("restored the wallpaper you had on ") + desktopName(backup.desktop);
    return restoreDone;
}
