// Tests of presets and camera paths: their files, the version test, the
// built-in ones and names that must stay inside the data folder.
#include "settings/presets.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "base/data_folder.h"
#include "platform/file_ops.h"
#include "tests/data_folder_fixture.h"

namespace {

using PresetTest = DataFolderTest;
using CameraPathTest = DataFolderTest;

// Starts from the screen saver's built-in record and changes fields at scattered places, so that a
// load that did nothing, or stopped early, shows up in a byte comparison with wallpaperDefaults().
ViewSettings distinctRecord()
{
    ViewSettings record = screenSaverDefaults();
    std::strcpy(record.mapName, "Preset map");
    record.zoom = 3.25;
    record.cityCount = 2;
    record.cityEntries[1] = 4711;
    record.atmosphereInnerColor = makeColor(1, 2, 3);
    return record;
}

TEST_F(PresetTest, SaveAndLoadRoundTrip)
{
    ViewSettings record = distinctRecord();
    // The old pair 1/1 is put in on purpose: savePreset writes the current pair into the caller's
    // record as well, so the 3/4 expected below can only come from the save.
    record.formatVersion = 1;
    record.formatRevision = 1;
    ASSERT_EQ(savePreset(file("Mine.lmp").c_str(), record), 0);
    EXPECT_EQ(record.formatVersion, 3);  // stamped with the current pair
    EXPECT_EQ(record.formatRevision, 4);
    // The file is the bare image of the record, without a header of its own, so a change to the
    // size of ViewSettings changes the file format.
    EXPECT_EQ(readBytes(file("Mine.lmp")).size(), 1832u);

    // The destination begins with other contents than the saved record, so equality afterwards
    // proves that the load replaced all of it.
    ViewSettings loaded = wallpaperDefaults();
    ASSERT_EQ(loadPreset("Mine", loaded), 0);
    EXPECT_EQ(std::memcmp(&loaded, &record, sizeof record), 0);
}

// Version and revision are judged together. An older pair such as 1/0 loads, a revision above 4 is
// refused even with a lower version (2/9), and of the two negative pairs -3/-4 is taken while
// -3/-3 is not.
TEST_F(PresetTest, VersionTest)
{
    struct Case {
        int32_t version, revision, result;
    };
    const Case cases[] = {
        {2, 9, presetIncompatible},   {3, 4, 0}, {-3, -4, 0}, {3, 5, presetIncompatible}, {4, 0, presetIncompatible},
        {-3, -3, presetIncompatible}, {1, 0, 0}};
    for (const Case& c : cases) {
        ViewSettings stored = distinctRecord();
        stored.formatVersion = c.version;
        stored.formatRevision = c.revision;
        writeBytes(file("Versioned.lmp"), &stored, sizeof stored);
        ViewSettings destination = wallpaperDefaults();
        EXPECT_EQ(loadPreset("Versioned", destination), c.result) << c.version << "/" << c.revision;
        // An accepted file comes back byte for byte with its own pair, so 1/0 stays 1/0 and is not
        // raised to 3/4 by loading. A refused one must leave the destination as it was.
        const ViewSettings& expected = c.result == 0 ? stored : wallpaperDefaults();
        EXPECT_EQ(std::memcmp(&destination, &expected, sizeof expected), 0) << c.version << "/" << c.revision;
    }
}

TEST_F(PresetTest, ShortAndMissingFiles)
{
    ViewSettings stored = distinctRecord();
    // The first 100 bytes hold the version pair and the start of the map name, which is enough for
    // the version test to pass and for the name to be recognised.
    writeBytes(file("Short.lmp"), &stored, 100);
    ViewSettings destination = wallpaperDefaults();
    ASSERT_EQ(loadPreset("Short", destination), 0);
    EXPECT_STREQ(destination.mapName, "Preset map");
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&destination);
    // What the file does not supply becomes zero. The destination's earlier values from
    // wallpaperDefaults() must not shine through, or the result would be a mix of two records.
    for (size_t i = 100; i < sizeof destination; ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;

    // Only the version pair: nothing to load, the file is damaged.
    for (size_t size : {8u}) {
        writeBytes(file("Header.lmp"), &stored, size);
        // The load of the short file above has changed the destination, so it is reset before
        // checking that a refusal leaves it alone.
        destination = wallpaperDefaults();
        EXPECT_EQ(loadPreset("Header", destination), presetDamaged) << size;
        EXPECT_EQ(std::memcmp(&destination, &wallpaperDefaults(), sizeof destination), 0) << size;
    }

    destination = wallpaperDefaults();
    // A missing preset gives 0, the same result as a successful load, and changes nothing. A
    // caller cannot tell the two apart by the result alone.
    EXPECT_EQ(loadPreset("Missing", destination), 0);
    EXPECT_EQ(std::memcmp(&destination, &wallpaperDefaults(), sizeof destination), 0);
}

TEST_F(PresetTest, UnwritablePathIsReported)
{
    ViewSettings record = distinctRecord();
    // The folder "missing" is never made, and savePreset does not create it, so the file cannot be
    // written and the failure has to be reported.
    EXPECT_EQ(savePreset((folder.root() + "\\missing\\Mine.lmp").c_str(), record), presetNotSaved);
}

TEST_F(PresetTest, BuiltInPresetsAreRewritten)
{
    ViewSettings mine = distinctRecord();
    // A record of the user's is saved under a built-in name first. Writing the built-in presets
    // must win over it, so changes kept under these names do not last.
    ASSERT_EQ(savePreset(file("Default Map View.lmp").c_str(), mine), 0);
    writeBuiltInPresets();
    ViewSettings loaded = distinctRecord();
    ASSERT_EQ(loadPreset("Default Map View", loaded), 0);
    EXPECT_EQ(std::memcmp(&loaded, &wallpaperDefaults(), sizeof loaded), 0);
    // The record still holds the preset loaded just before, so each of these loads has to replace
    // the whole record to pass.
    ASSERT_EQ(loadPreset("Default Globe View", loaded), 0);
    EXPECT_EQ(std::memcmp(&loaded, &screenSaverDefaults(), sizeof loaded), 0);
    ASSERT_EQ(loadPreset("Map Only", loaded), 0);
    EXPECT_EQ(std::memcmp(&loaded, &previewTemplate(), sizeof loaded), 0);
}

TEST_F(PresetTest, BuiltInFilesWithExtraBytesAreRewritten)
{
    // The built-in bytes followed by more: the same start, so only the length tells them apart.
    std::vector<char> longer(sizeof(ViewSettings) + 1, 'x');
    // Overwrites all but the last byte of the buffer, leaving a single 'x' behind a complete
    // built-in record.
    std::memcpy(longer.data(), &wallpaperDefaults(), sizeof(ViewSettings));
    writeBytes(file("Default Map View.lmp"), longer.data(), longer.size());
    writeBuiltInPresets();
    // The file was one byte longer than the record, 1833 against 1832. A check that compared only
    // the record's length of bytes would take it for the built-in one and leave the tail in place.
    EXPECT_EQ(fileSize(file("Default Map View.lmp").c_str()), static_cast<int64_t>(sizeof(ViewSettings)));
    writeBuiltInPresets();  // already the built-in bytes: still those
    ViewSettings loaded = distinctRecord();
    ASSERT_EQ(loadPreset("Default Map View", loaded), 0);
    EXPECT_EQ(std::memcmp(&loaded, &wallpaperDefaults(), sizeof loaded), 0);
}

TEST_F(PresetTest, DeleteRemovesOnlyThePreset)
{
    // One byte is no valid preset or path, but deleting goes by the name alone and never needs the
    // contents.
    writeBytes(file("Gone.lmp"), "x", 1);
    writeBytes(file("Gone.lmc"), "x", 1);
    // Both delete functions take the bare name and add their own extension, so a preset and a
    // camera path of the same name are removed independently.
    EXPECT_EQ(deletePresetFile("Gone"), 0);
    EXPECT_FALSE(fileExists(file("Gone.lmp").c_str()));
    EXPECT_TRUE(fileExists(file("Gone.lmc").c_str()));
    EXPECT_EQ(deleteCameraPathFile("Gone"), 0);
    EXPECT_FALSE(fileExists(file("Gone.lmc").c_str()));
}

// The data folder lies one level below the test folder, so that a name
// climbing out of it would reach files the test can see.
TEST_F(PresetTest, NamesCannotLeaveTheDataFolder)
{
    std::string inner = folder.root() + "\\data";
    ASSERT_EQ(createFolderChain(inner.c_str()), 0);
    // From here on, names are looked up in the inner folder, while the two files written next
    // stand outside it.
    ASSERT_TRUE(setDataFolder(inner.c_str()));
    ViewSettings outside = distinctRecord();
    writeBytes(file("Outside.lmp"), &outside, sizeof outside);
    // The 640 bytes are the whole waypoint array, 20 points of 32 bytes each, which is all that a
    // camera path file contains.
    writeBytes(file("Outside.lmc"), outside.cameraPoints, 640);

    // Covers both kinds of separator, the bare parent folder and the empty name. Each is treated
    // like a file that does not exist, so the results match those for a missing preset and a
    // missing path.
    for (const char* name : {"..\\Outside", "../Outside", "..", ""}) {
        ViewSettings destination = wallpaperDefaults();
        EXPECT_EQ(loadPreset(name, destination), 0) << name;
        EXPECT_EQ(std::memcmp(&destination, &wallpaperDefaults(), sizeof destination), 0) << name;
        EXPECT_EQ(loadCameraPath(name, destination), cameraPathNotOpened) << name;
        // Deleting reports 0 for these names too, so the results prove nothing by themselves. Only
        // the fileExists checks after the loop show that the outer files survived.
        EXPECT_EQ(deletePresetFile(name), 0);
        EXPECT_EQ(deleteCameraPathFile(name), 0);
    }
    EXPECT_TRUE(fileExists(file("Outside.lmp").c_str()));
    EXPECT_TRUE(fileExists(file("Outside.lmc").c_str()));
}

// Fills every slot whatever the count, with different values in each, so that swapped or lost
// points are noticed. The first point's minutes are a time of day, 600 being 10:00, and those of
// the others are the travel time from the point before.
ViewSettings recordWithPath(int points)
{
    ViewSettings record = wallpaperDefaults();
    for (int i = 0; i < maxCameraPoints; ++i)
        record.cameraPoints[i] = CameraPoint{0.01 * i, -0.02 * i, 1.0 + i, i == 0 ? 600 : 5, 0};
    record.cameraPointCount = static_cast<uint8_t>(points);
    return record;
}

TEST_F(CameraPathTest, SaveAndLoadRoundTrip)
{
    // The file stores no count, so loading has to find it from the end marker, a point whose
    // minutes are -1. The edges are 0, where the marker is the first point, 19, where it takes the
    // last slot, and 20, where no slot is left for it and the end of the array ends the path.
    for (int points : {0, 1, 7, 19, 20}) {
        ViewSettings record = recordWithPath(points);
        ASSERT_EQ(saveCameraPath(file("Trip.lmc").c_str(), record), 0);
        EXPECT_EQ(readBytes(file("Trip.lmc")).size(), 640u);
        ViewSettings loaded = wallpaperDefaults();
        ASSERT_EQ(loadCameraPath("Trip", loaded), 0);
        EXPECT_EQ(loaded.cameraPointCount, points);
        // Compares with the record as it stands after the save, over all 20 slots and not just
        // those in use.
        EXPECT_EQ(std::memcmp(loaded.cameraPoints, record.cameraPoints, 640), 0);
        // Nothing outside the points is touched.
        EXPECT_EQ(loaded.dayViewEnabled, wallpaperDefaults().dayViewEnabled);
        EXPECT_EQ(std::memcmp(loaded.mapName, wallpaperDefaults().mapName, sizeof loaded.mapName), 0);
    }
}

TEST_F(CameraPathTest, FirstPointMarkedEndsAnEmptyPath)
{
    // All 20 slots hold plausible points, and only the marker in the first one says that none of
    // them counts. A search that skipped slot 0 would find 20 points.
    ViewSettings stored = recordWithPath(20);
    stored.cameraPoints[0].minutes = -1;
    writeBytes(file("Empty.lmc"), stored.cameraPoints, 640);
    ViewSettings loaded = wallpaperDefaults();
    ASSERT_EQ(loadCameraPath("Empty", loaded), 0);
    EXPECT_EQ(loaded.cameraPointCount, 0);
}

TEST_F(CameraPathTest, MissingAndShortFiles)
{
    ViewSettings record = recordWithPath(5);
    record.cameraPointCount = 5;
    EXPECT_EQ(loadCameraPath("Missing", record), cameraPathNotOpened);
    // A failed load still sets the count to 0, so a caller that ignores the result ends up with no
    // path instead of the previous one. The points themselves stay as they were.
    EXPECT_EQ(record.cameraPointCount, 0);
    EXPECT_EQ(std::memcmp(record.cameraPoints, recordWithPath(5).cameraPoints, 640), 0);

    // One byte less than the 640 needed. Unlike a short preset, which is filled up with zeros, a
    // short path is refused as a whole.
    writeBytes(file("Short.lmc"), recordWithPath(20).cameraPoints, 639);
    // The failed load above has cleared the count, so it is set again. Otherwise the check for 0
    // below would pass without the load doing anything.
    record.cameraPointCount = 5;
    EXPECT_EQ(loadCameraPath("Short", record), cameraPathShort);
    EXPECT_EQ(record.cameraPointCount, 0);

    EXPECT_EQ(saveCameraPath((folder.root() + "\\missing\\Trip.lmc").c_str(), record), cameraPathNotCreated);
}

// An empty file cannot be mapped: it is not opened, rather than short. A
// destination that cannot be made, because a folder stands in its way, is
// not created, rather than not written, and leaves no temporary file.
TEST_F(CameraPathTest, EmptyFileAndAFolderInTheWay)
{
    ViewSettings record = recordWithPath(5);
    writeBytes(file("Blank.lmc"), "", 0);
    EXPECT_EQ(loadCameraPath("Blank", record), cameraPathNotOpened);
    EXPECT_EQ(record.cameraPointCount, 0);

    std::filesystem::create_directory(file("Taken.lmc"));
    EXPECT_EQ(saveCameraPath(file("Taken.lmc").c_str(), record), cameraPathNotCreated);
    // The failed save must not remove or replace the folder that holds the name.
    EXPECT_TRUE(std::filesystem::is_directory(file("Taken.lmc")));
    EXPECT_FALSE(fileExists(file("Taken.lmc.tmp").c_str()));
}

TEST_F(CameraPathTest, BuiltInPaths)
{
    writeBuiltInCameraPaths();
    // Kept to compare with the file after the second call, which must leave exactly the same
    // bytes.
    const auto firstBytes = readBytes(file("Around the World in 80 Minutes.lmc"));
    writeBuiltInCameraPaths();  // a second start converts nothing again
    EXPECT_EQ(readBytes(file("Around the World in 80 Minutes.lmc")), firstBytes);

    ViewSettings record = wallpaperDefaults();
    ASSERT_EQ(loadCameraPath("Around the World in 80 Minutes", record), 0);
    ASSERT_EQ(record.cameraPointCount, 19);
    EXPECT_EQ(record.cameraPoints[0].minutes, 525);  // 08:45 UTC
    int travel = 0;
    // Starts at 1 because the first point holds the starting time, not a duration. The other 18
    // add up to the 80 minutes of the name.
    for (int i = 1; i < 19; ++i)
        travel += record.cameraPoints[i].minutes;
    EXPECT_EQ(travel, 80);
    // The factor is pi / 180: the file holds radians, so 51.5 degrees is stored as about 0.8988.
    EXPECT_DOUBLE_EQ(record.cameraPoints[0].latitude, 51.5 * 0.017453292519943295);
    EXPECT_DOUBLE_EQ(record.cameraPoints[0].longitude, -0.17 * 0.017453292519943295);
    // Points 11 and 12 are the same meridian written once as +180 and once as -180 degrees. With 0
    // minutes between them the path changes sign at the date line without spending time or turning
    // back around the globe.
    EXPECT_DOUBLE_EQ(record.cameraPoints[11].longitude, std::numbers::pi);
    EXPECT_DOUBLE_EQ(record.cameraPoints[12].longitude, -std::numbers::pi);
    EXPECT_EQ(record.cameraPoints[12].minutes, 0);
    // With 19 points in use, the marker occupies slot 19, the last of the 20.
    EXPECT_EQ(record.cameraPoints[19].minutes, -1);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(record.cameraPoints[i].zoom, 1.0);

    ASSERT_EQ(loadCameraPath("Around the Equator", record), 0);
    EXPECT_EQ(record.cameraPointCount, 2);
    ASSERT_EQ(loadCameraPath("From Pole to Pole", record), 0);
    EXPECT_EQ(record.cameraPointCount, 4);
    // Minus a quarter turn is the South Pole.
    EXPECT_DOUBLE_EQ(record.cameraPoints[1].latitude, -std::numbers::pi / 2);
    // Every point after the end marker is zero.
    const uint8_t* after = reinterpret_cast<const uint8_t*>(&record.cameraPoints[5]);
    for (size_t i = 0; i < 15 * sizeof(CameraPoint); ++i)
        ASSERT_EQ(after[i], 0);
}

}  // namespace
