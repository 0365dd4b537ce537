// The plain X11 wallpaper on a private Xvfb: the root window shows the
// picture pixel for pixel and names its pixmap in both root properties; a
// second picture frees the first one's pixmap.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "linux/desktop/desktop_wallpaper.h"
#include "tests/linux/desktop/private_xvfb.h"

namespace {

// The root window as rows of red, green, blue.
std::string rootPixels(const std::string& display)
{
    std::string rgb;
    runProgram({"import", "-display", display, "-window", "root", "-depth", "8", "rgb:-"}, &rgb);
    return rgb;
}

std::string rootProperty(const std::string& display, const char* name)
{
    std::string out;
    runProgram({"xprop", "-display", display, "-root", name}, &out);
    return out;
}

// An asymmetric 8 x 4 picture: red left column, green bottom row, blue elsewhere with a gradient.
std::vector<uint8_t> asymmetricRows(uint8_t shade)
{
    std::vector<uint8_t> rows(8 * 4 * 3);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 8; x++) {
            uint8_t* p = &rows[(y * 8 + x) * 3];  // blue, green, red
            p[0] = static_cast<uint8_t>(shade + x * 10);
            p[1] = y == 3 ? 200 : 0;
            p[2] = x == 0 ? 220 : 0;
        }
    return rows;
}

std::string asRgb(const std::vector<uint8_t>& bgr)
{
    std::string rgb;
    for (size_t i = 0; i < bgr.size(); i += 3) {
        rgb += static_cast<char>(bgr[i + 2]);
        rgb += static_cast<char>(bgr[i + 1]);
        rgb += static_cast<char>(bgr[i]);
    }
    return rgb;
}

TEST(X11RootWindow, ShowsThePictureAndNamesItsPixmap)
{
    PrivateXvfb xvfb("8x4x24");
    ASSERT_FALSE(xvfb.display().empty()) << "no free display :70..:79";
    std::string firstPixmap;
    for (uint8_t shade : {10, 90}) {
        std::vector<uint8_t> rows = asymmetricRows(shade);
        WallpaperPicture picture;
        picture.path = "/unused.png";
        picture.width = 8;
        picture.height = 4;
        picture.rows = rows.data();
        ASSERT_EQ(setRootWindowPicture(xvfb.display().c_str(), picture), wallpaperSet);
        std::string shown;
        for (int k = 0; k < 50 && shown != asRgb(rows); k++) {  // the server paints after our connection ends
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            shown = rootPixels(xvfb.display());
        }
        EXPECT_EQ(shown, asRgb(rows));
        std::string rootId = rootProperty(xvfb.display(), "_XROOTPMAP_ID");
        std::string esetroot = rootProperty(xvfb.display(), "ESETROOT_PMAP_ID");
        ASSERT_NE(rootId.find("pixmap id # 0x"), std::string::npos) << rootId;
        EXPECT_EQ(rootId.substr(rootId.find('#')), esetroot.substr(esetroot.find('#')));
        if (firstPixmap.empty())
            firstPixmap = rootId.substr(rootId.find('#'));
        else
            EXPECT_NE(rootId.substr(rootId.find('#')), firstPixmap);
    }
}

}  // namespace
