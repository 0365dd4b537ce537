// The settings window driven as a user drives it, on a private X server in a
// private session bus (run_window_tests.sh): widgets found by name and
// changed through GTK (a choice picked, a spin button set, a switch turned,
// a button activated, a press and a drag on the world map), the main loop
// run until the window reaches the state. Each change must be in the
// settings file and in the preview's pixels; Apply must set the GNOME keys;
// bad states must be told in the window. Screenshots of both pages, light
// and dark, before and after a change, go to the build's shots folder.
#include <gtest/gtest.h>

#include <adwaita.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gdk/x11/gdkx.h>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "clouds/cloud_download.h"
#include "linux/cli/daemon_state.h"
#include "linux/desktop/spawn.h"
#include "linux/settings-app/preview_render.h"
#include "linux/settings-app/settings_window.h"
#include "mapdata/map_container.h"
#include "render/image_render.h"
#include "settings/preferences.h"
#include "settings/view_settings.h"
#include "tests/loopback_servers.h"
#include "tests/test_folder.h"
#include "tools/common/cloud_publishing.h"
#include "tools/common/equirect_image.h"

namespace {

// --- the main loop and the widgets

bool iterateUntil(const std::function<bool()>& done, double seconds = 60)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    // A source that wakes the loop now and then, so that a state reached by
    // another thread (a render, a child process) is looked at.
    guint wake = g_timeout_add(
        10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    bool reached = true;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            reached = false;
            break;
        }
        g_main_context_iteration(nullptr, TRUE);
    }
    g_source_remove(wake);
    return reached;
}

GtkWidget* findNamed(GtkWidget* root, const char* name)
{
    if (std::strcmp(gtk_widget_get_name(root), name) == 0)
        return root;
    for (GtkWidget* child = gtk_widget_get_first_child(root); child; child = gtk_widget_get_next_sibling(child))
        if (GtkWidget* found = findNamed(child, name))
            return found;
    return nullptr;
}

GtkWidget* findScrolled(GtkWidget* root)
{
    if (GTK_IS_SCROLLED_WINDOW(root))
        return root;
    for (GtkWidget* child = gtk_widget_get_first_child(root); child; child = gtk_widget_get_next_sibling(child))
        if (GtkWidget* found = findScrolled(child))
            return found;
    return nullptr;
}

int shownCount(GtkWidget* preview)
{
    return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(preview), "lumaterra-shown"));
}

// What the widget shows now, rendered as the window renders it.
GdkTexture* snapshotOf(GtkWidget* widget)
{
    int width = gtk_widget_get_width(widget), height = gtk_widget_get_height(widget);
    GtkSnapshot* snapshot = gtk_snapshot_new();
    GTK_WIDGET_GET_CLASS(widget)->snapshot(widget, snapshot);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    if (!node)
        return nullptr;
    GskRenderer* renderer = gtk_native_get_renderer(gtk_widget_get_native(widget));
    graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(width), static_cast<float>(height));
    GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &bounds);
    gsk_render_node_unref(node);
    return texture;
}

std::vector<uint8_t> pixelsOf(GtkWidget* widget)
{
    GdkTexture* texture = snapshotOf(widget);
    if (!texture)
        return {};
    int width = gdk_texture_get_width(texture), height = gdk_texture_get_height(texture);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    gdk_texture_download(texture, pixels.data(), static_cast<size_t>(width) * 4);
    g_object_unref(texture);
    return pixels;
}

// The picture the preview shows is the engine's picture, not an empty frame:
// many colours, not one.
bool looksLikeAPicture(const std::vector<uint8_t>& pixels)
{
    std::vector<uint32_t> seen;
    for (size_t k = 0; k + 3 < pixels.size() && seen.size() < 40; k += 4 * 97) {
        uint32_t colour = pixels[k] | (pixels[k + 1] << 8) | (pixels[k + 2] << 16);
        if (std::find(seen.begin(), seen.end(), colour) == seen.end())
            seen.push_back(colour);
    }
    return seen.size() >= 8;
}

// The window as the X server shows it, taken from the private display.
void keepScreenshot(GtkWidget* window, const std::string& name)
{
    std::filesystem::create_directories(LUMATERRA_SHOTS);
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
    ASSERT_TRUE(GDK_IS_X11_SURFACE(surface));
    std::string path = std::string(LUMATERRA_SHOTS) + "/" + name + ".png";
    std::string id = std::to_string(gdk_x11_surface_get_xid(surface));
    EXPECT_EQ(runProgram({"import", "-window", id, path}), 0) << path;
}

// --- the folders

std::vector<uint8_t> rawMap(int32_t width, int32_t height, const std::function<void(int, int, uint8_t*)>& colour)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            colour(x, y, &bytes[(static_cast<size_t>(y) * width + x) * 3]);
    MapTrailer trailer = {1, width, height};
    const uint8_t* t = reinterpret_cast<const uint8_t*>(&trailer);
    bytes.insert(bytes.end(), t, t + sizeof trailer);
    return bytes;
}

void writeFile(const std::string& path, const void* bytes, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

void writeText(const std::string& path, const std::string& text)
{
    writeFile(path, text.data(), text.size());
}

ViewSettings savedView(const std::string& dataFolder, int copy)
{
    ViewSettings view;
    std::memset(&view, 0, sizeof view);
    std::ifstream in(dataFolder + (copy == wallpaperCopy ? "/Options0.dcf" : "/Options1.dcf"), std::ios::binary);
    in.read(reinterpret_cast<char*>(&view), sizeof view);
    return in.gcount() == sizeof view ? view : ViewSettings{};
}

// A settings record as its file holds it; zeros when the file holds no whole record.
template <typename Record>
Record savedRecord(const std::string& path)
{
    Record record;
    std::memset(&record, 0, sizeof record);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(&record), sizeof record);
    if (in.gcount() != static_cast<std::streamsize>(sizeof record))
        std::memset(&record, 0, sizeof record);
    return record;
}

std::string gsettingsValue(const char* schema, const char* key)
{
    std::string out;
    runProgram({"gsettings", "get", schema, key}, &out);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

class SettingsWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(gtk_init_check()) << "the tests need a display (run_window_tests.sh gives one)";
        adw_init();
        // Rows open at once, so that a screenshot shows them open, not half-way.
        g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
    }

    void SetUp() override
    {
        // A surface map of land in the north-west, sea elsewhere, with a
        // stripe, so that a change of the view moves colours in the picture.
        std::vector<uint8_t> world = rawMap(360, 180, [](int x, int y, uint8_t* p) {
            bool land = (x < 200 && y < 110) || (x > 250 && y > 120);
            bool stripe = (x / 12) % 5 == 0;
            p[0] = land ? 40 : 150;  // blue, green, red as the maps keep them
            p[1] = land ? 140 : 60;
            p[2] = land ? (stripe ? 200 : 90) : 20;
        });
        writeFile(program.path("Halves.map"), world.data(), world.size());
        std::vector<uint8_t> grey = rawMap(360, 180, [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = 128; });
        writeFile(program.path("Grey.map"), grey.data(), grey.size());
        writeText(program.path("Cities.txt"), "41;Z\xfcrich;40;8.5;47.4\n12;Paris;7;2.35;48.85\n"
                                              "16;Paris;50;-95.5;33.7\n");
        writeText(program.path("Cities.dat"), "");
        writeText(program.path("Countries.txt"),
                  "7;France;1;1;L00003;L00010\n40;Switzerland;1;0\n50;United States of America;-5;0\n");
        // Both views on the striped map, as "lumaterra settings --set mapName=Halves" leaves them.
        for (const char* name : {"Options0.dcf", "Options1.dcf"}) {
            ViewSettings view = std::strcmp(name, "Options0.dcf") == 0 ? wallpaperDefaults() : screenSaverDefaults();
            std::memset(view.mapName, 0, sizeof view.mapName);
            std::strcpy(view.mapName, "Halves");
            writeFile(data.path(name), &view, sizeof view);
        }
    }

    void TearDown() override
    {
        if (window)
            gtk_window_destroy(GTK_WINDOW(window));
        window = nullptr;
        iterateUntil([] { return !g_main_context_pending(nullptr); }, 5);
        adw_style_manager_set_color_scheme(adw_style_manager_get_default(), ADW_COLOR_SCHEME_DEFAULT);
    }

    // Opens the window on the test's folders and waits for its first preview.
    void open(const char* programFolder = nullptr)
    {
        SettingsWindowOptions options;
        std::string programPath = programFolder ? programFolder : program.root();
        std::string dataPath = data.root();
        options.programFolder = programPath.c_str();
        options.dataFolder = dataPath.c_str();
        options.lumaterraProgram = LUMATERRA_PROGRAM;
        window = createSettingsWindow(nullptr, options);
        gtk_window_present(GTK_WINDOW(window));
    }

    GtkWidget* page(const char* name) { return findNamed(window, name); }

    GtkWidget* in(const char* pageName, const char* widget)
    {
        GtkWidget* found = findNamed(page(pageName), widget);
        EXPECT_NE(found, nullptr) << widget << " on " << pageName;
        return found;
    }

    void showPage(const char* stackName)
    {
        adw_view_stack_set_visible_child_name(ADW_VIEW_STACK(findNamed(window, "pages")), stackName);
    }

    // Waits until the preview has shown a picture after the given count.
    bool previewShownAfter(GtkWidget* preview, int count)
    {
        return iterateUntil([&] { return shownCount(preview) > count && gtk_widget_get_mapped(preview); });
    }

    // Runs the main loop until the window has drawn a few frames since now
    // (a new style or a new picture is then on screen), for snapshots.
    void settle()
    {
        int frames = 0;
        guint tick = gtk_widget_add_tick_callback(
            window,
            [](GtkWidget* widget, GdkFrameClock*, gpointer data) -> gboolean {
                ++*static_cast<int*>(data);
                gtk_widget_queue_draw(widget);
                return G_SOURCE_CONTINUE;
            },
            &frames, nullptr);
        gtk_widget_queue_draw(window);
        iterateUntil([&] { return frames >= 3; }, 10);
        gtk_widget_remove_tick_callback(window, tick);
        iterateUntil([] { return !g_main_context_pending(nullptr); }, 5);
    }

    TestFolder program, data;
    GtkWidget* window = nullptr;
};

// --- the preview's worker

struct ShownPictures {
    int calls = 0;
    int width = 0;
};

void recordShown(void* context, cairo_surface_t* picture, int32_t code)
{
    ShownPictures* shown = static_cast<ShownPictures*>(context);
    shown->calls++;
    shown->width = code == 0 && picture ? cairo_image_surface_get_width(picture) : -1;
}

TEST_F(SettingsWindowTest, APreviewRequestedAgainShowsOnlyTheNewestPicture)
{
    open();  // the folders and the saved views, as the pages use them
    ShownPictures shown;
    PreviewRenderer renderer;
    startPreviewRenderer(renderer, recordShown, &shown);
    for (int width : {400, 300, 200, 120}) {
        ViewSettings view = viewCopies[wallpaperCopy];
        ASSERT_EQ(prepareImageRender(view, width, width / 2, preferences, 1798880000), 0);
        requestPreview(renderer, view, renderInputsNow());
    }
    ASSERT_TRUE(iterateUntil([&] { return shown.calls > 0; }));
    iterateUntil([] { return !g_main_context_pending(nullptr); }, 5);
    EXPECT_EQ(shown.calls, 1);
    EXPECT_EQ(shown.width, 120);
    stopPreviewRenderer(renderer);
}

// --- one change on a page: in the file, and in the preview

struct PageChange {
    const char* page;   // "wallpaper-page" or "lock-screen-page"
    const char* stack;  // the page's name in the stack
    const char* widget;
    std::function<void(GtkWidget*)> act;
    std::function<bool(const ViewSettings&)> saved;
};

void pick(GtkWidget* row, guint choice)
{
    adw_combo_row_set_selected(ADW_COMBO_ROW(row), choice);
}

void spinTo(GtkWidget* spin, double value)
{
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(spin), value);
}

void turnSection(GtkWidget* row, bool on)
{
    adw_expander_row_set_enable_expansion(ADW_EXPANDER_ROW(row), on);
}

TEST_F(SettingsWindowTest, EachChangeIsSavedAtOnceAndShownInThePreview)
{
    const PageChange changes[] = {
        {"wallpaper-page", "wallpaper", "projection", [](GtkWidget* w) { pick(w, projectionGlobe); },
         [](const ViewSettings& v) { return v.projection == projectionGlobe; }},
        {"wallpaper-page", "wallpaper", "dayBrightness", [](GtkWidget* w) { spinTo(w, 80); },
         [](const ViewSettings& v) { return v.dayBrightness == 80; }},
        {"wallpaper-page", "wallpaper", "mapName", [](GtkWidget* w) { pick(w, 0); },  // the list: Grey, Halves
         [](const ViewSettings& v) { return std::strcmp(v.mapName, "Grey") == 0; }},
        {"lock-screen-page", "lock-screen", "projection", [](GtkWidget* w) { pick(w, projectionMap); },
         [](const ViewSettings& v) { return v.projection == projectionMap; }},
        {"lock-screen-page", "lock-screen", "nightViewEnabled", [](GtkWidget* w) { turnSection(w, false); },
         [](const ViewSettings& v) { return v.nightViewEnabled == 0; }},
    };
    open();
    for (const PageChange& c : changes) {
        SCOPED_TRACE(std::string(c.page) + " " + c.widget);
        int copy = std::strcmp(c.page, "wallpaper-page") == 0 ? wallpaperCopy : screenSaverCopy;
        showPage(c.stack);
        GtkWidget* preview = in(c.page, "preview");
        ASSERT_TRUE(iterateUntil([&] { return shownCount(preview) > 0 && gtk_widget_get_mapped(preview); }));
        settle();
        std::vector<uint8_t> before = pixelsOf(preview);
        ASSERT_TRUE(looksLikeAPicture(before))
            << before.size() << " " << gtk_label_get_text(GTK_LABEL(in(c.page, "preview-problem")));
        ViewSettings other = savedView(data.root(), 1 - copy);
        int count = shownCount(preview);
        auto changed = std::chrono::steady_clock::now();
        c.act(in(c.page, c.widget));
        EXPECT_TRUE(c.saved(savedView(data.root(), copy)));
        ViewSettings otherNow = savedView(data.root(), 1 - copy);
        EXPECT_EQ(std::memcmp(&other, &otherNow, sizeof other), 0) << "the other copy changed";
        ASSERT_TRUE(previewShownAfter(preview, count));
        std::printf("preview of %s shown %.0f ms after the change\n", c.widget,
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - changed).count());
        settle();
        std::vector<uint8_t> after = pixelsOf(preview);
        EXPECT_EQ(after.size(), before.size());
        EXPECT_NE(after, before) << "the preview did not change";
        EXPECT_TRUE(looksLikeAPicture(after) || std::strcmp(c.widget, "mapName") == 0);
    }
}

TEST_F(SettingsWindowTest, AValueOutsideItsRangeIsNotSaved)
{
    open();
    GtkWidget* zoom = in("wallpaper-page", "zoom");
    spinTo(zoom, 250);
    EXPECT_DOUBLE_EQ(savedView(data.root(), wallpaperCopy).zoom, 2.5);
    spinTo(zoom, 9000);  // the spin button keeps to the field's range, 1..500 %
    EXPECT_DOUBLE_EQ(savedView(data.root(), wallpaperCopy).zoom, 5.0);
    EXPECT_DOUBLE_EQ(gtk_spin_button_get_value(GTK_SPIN_BUTTON(zoom)), 500);
}

// Another program (lumaterra settings) changes the saved view while the
// window is open: the window's next change is saved on top of that change,
// not over it, and the window shows it; once before the window saved
// anything and once after.
TEST_F(SettingsWindowTest, AChangeMadeElsewhereWhileTheWindowIsOpenIsKept)
{
    open();
    const struct {
        int brightness;
        double zoomPercent;
    } rounds[] = {{70, 250}, {60, 300}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.brightness);
        std::string command = std::string("'") + LUMATERRA_PROGRAM + "' settings --program-folder '" + program.root() +
                              "' --data-folder '" + data.root() +
                              "' --set dayBrightness=" + std::to_string(round.brightness) + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        spinTo(in("wallpaper-page", "zoom"), round.zoomPercent);
        ViewSettings saved = savedView(data.root(), wallpaperCopy);
        EXPECT_EQ(saved.dayBrightness, round.brightness) << "the other program's change was written over";
        EXPECT_DOUBLE_EQ(saved.zoom, round.zoomPercent / 100);
        EXPECT_DOUBLE_EQ(gtk_spin_button_get_value(GTK_SPIN_BUTTON(in("wallpaper-page", "dayBrightness"))),
                         round.brightness);
        EXPECT_DOUBLE_EQ(gtk_spin_button_get_value(GTK_SPIN_BUTTON(in("wallpaper-page", "zoom"))), round.zoomPercent);
    }
}

// The same for the preferences (lumaterra prefs): the window's next change
// of a cloud setting is saved on top of the other program's change to the
// preferences or the download state, and the cloud rows show it.
TEST_F(SettingsWindowTest, APreferenceChangedElsewhereWhileTheWindowIsOpenIsKept)
{
    open();
    const struct {
        const char* elsewhere;  // lumaterra prefs --set
        guint chosenMode;       // then picked in the window
        int hours;
        int64_t lastDownload;
    } rounds[] = {
        {"downloadIntervalHours=12", 1, 12, 0},
        {"clouds2LastDownload=1798880000", 2, 12, 1798880000},
        {"downloadIntervalHours=24", 1, 24, 1798880000},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.elsewhere);
        std::string command = std::string("'") + LUMATERRA_PROGRAM + "' prefs --program-folder '" + program.root() +
                              "' --data-folder '" + data.root() + "' --set " + round.elsewhere + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        pick(in("wallpaper-page", "cloudDataMode"), round.chosenMode);
        Preferences saved = savedRecord<Preferences>(data.path("Preferences.dcf"));
        EXPECT_EQ(saved.cloudDataMode, static_cast<int32_t>(round.chosenMode));
        EXPECT_EQ(saved.downloadIntervalHours, round.hours) << "the other program's change was written over";
        EXPECT_EQ(savedRecord<DynamicState>(data.path("DynPrefs.dcf")).clouds2LastDownload, round.lastDownload);
        EXPECT_DOUBLE_EQ(gtk_spin_button_get_value(GTK_SPIN_BUTTON(in("wallpaper-page", "downloadIntervalHours"))),
                         round.hours);
        EXPECT_EQ(adw_combo_row_get_selected(ADW_COMBO_ROW(in("wallpaper-page", "cloudDataMode"))), round.chosenMode);
        std::string status = adw_action_row_get_subtitle(ADW_ACTION_ROW(in("wallpaper-page", "cloud-status")));
        EXPECT_EQ(status.find("Last download: none yet") == std::string::npos, round.lastDownload != 0) << status;
    }
    // The cloud rows at the foot of the page, for a person to look at.
    settle();
    GtkAdjustment* down =
        gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(findScrolled(page("wallpaper-page"))));
    gtk_adjustment_set_value(down, gtk_adjustment_get_upper(down) - gtk_adjustment_get_page_size(down));
    settle();
    keepScreenshot(window, "wallpaper-preference-changed-elsewhere");
}

TEST_F(SettingsWindowTest, APressAndADragOnTheWorldMapMoveTheViewpoint)
{
    open();
    pick(in("wallpaper-page", "viewMode"), viewFromSun);
    ASSERT_EQ(savedView(data.root(), wallpaperCopy).viewMode, viewFromSun);
    GtkWidget* map = in("wallpaper-page", "world-map");
    ASSERT_TRUE(iterateUntil([&] { return gtk_widget_get_width(map) > 0; }));
    double width = gtk_widget_get_width(map), height = gtk_widget_get_height(map);
    GtkEventController* drag = nullptr;
    GListModel* controllers = gtk_widget_observe_controllers(map);
    for (guint k = 0; k < g_list_model_get_n_items(controllers) && !drag; k++) {
        GtkEventController* c = GTK_EVENT_CONTROLLER(g_list_model_get_item(controllers, k));
        if (GTK_IS_GESTURE_DRAG(c))
            drag = c;
        g_object_unref(c);
    }
    g_object_unref(controllers);
    ASSERT_NE(drag, nullptr);
    g_signal_emit_by_name(drag, "drag-begin", width * 0.25, height * 0.75);
    ViewSettings pressed = savedView(data.root(), wallpaperCopy);
    EXPECT_NEAR(pressed.viewpointX, 0.25, 0.01);
    EXPECT_NEAR(pressed.viewpointY, 0.75, 0.01);
    EXPECT_EQ(pressed.viewMode, viewSelectedArea);  // the view looks where the user pointed
    EXPECT_EQ(adw_combo_row_get_selected(ADW_COMBO_ROW(in("wallpaper-page", "viewMode"))), 0u);
}

TEST_F(SettingsWindowTest, CityLabelsAreChosenByTypingAName)
{
    open();
    GtkWidget* entry = in("wallpaper-page", "city-entry");
    gtk_editable_set_text(GTK_EDITABLE(entry), "Zurich");
    g_signal_emit_by_name(entry, "entry-activated");
    ViewSettings view = savedView(data.root(), wallpaperCopy);
    ASSERT_EQ(view.cityCount, 1);
    EXPECT_EQ(view.cityEntries[0] & 0xFFFF, 41u);
    EXPECT_EQ(view.citiesEnabled, 1);
    GtkWidget* label = in("wallpaper-page", "city-label");
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(adw_preferences_row_get_title(ADW_PREFERENCES_ROW(label)), "Z\u00fcrich, Switzerland");
    EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(entry)), "");

    // A name that two cities have: the candidates are told, nothing saved.
    gtk_editable_set_text(GTK_EDITABLE(entry), "Paris");
    g_signal_emit_by_name(entry, "entry-activated");
    GtkWidget* message = in("wallpaper-page", "city-message");
    EXPECT_TRUE(gtk_widget_get_visible(message));
    EXPECT_NE(std::string(gtk_label_get_text(GTK_LABEL(message))).find("2 cities are named \"Paris\""),
              std::string::npos);
    EXPECT_EQ(savedView(data.root(), wallpaperCopy).cityCount, 1);
}

TEST_F(SettingsWindowTest, CloudDownloadsEveryNHoursAreSavedWithTheirLeastInterval)
{
    open();
    pick(in("wallpaper-page", "cloudDataMode"), 1);
    GtkWidget* hours = in("wallpaper-page", "downloadIntervalHours");
    EXPECT_TRUE(gtk_widget_get_sensitive(hours));
    spinTo(hours, 1);  // below 3 is not offered
    Preferences saved;
    std::ifstream in(data.path("Preferences.dcf"), std::ios::binary);
    in.read(reinterpret_cast<char*>(&saved), sizeof saved);
    ASSERT_EQ(in.gcount(), static_cast<std::streamsize>(sizeof saved));
    EXPECT_EQ(saved.cloudDataMode, 1);
    EXPECT_EQ(saved.downloadIntervalHours, 3);
}

// Against nginx on 127.0.0.1 (the ctest fixture LoopbackServers).
TEST_F(SettingsWindowTest, DownloadNowFetchesTheCloudsWithProgressAndTellsTheLastDownload)
{
    std::map<std::string, std::string> servers = loopbackValues();
    ASSERT_FALSE(servers["nginx"].empty() || servers["temp"].empty()) << "needs the ctest fixture LoopbackServers";
    std::string folder = "window-clouds-" + std::to_string(std::random_device{}());
    std::filesystem::path served = std::filesystem::path(servers["temp"]) / "www" / folder;
    std::filesystem::create_directories(served);
    EquirectImage density;
    density.width = 64;
    density.height = 32;
    density.bytesPerPixel = 1;
    for (int32_t k = 0; k < 64 * 32; k++)
        density.pixels.push_back(static_cast<uint8_t>(((k % 64) / 8 + k / 64 / 8) % 2 ? 255 : 0));
    std::vector<uint8_t> gif;
    ASSERT_EQ(buildSyntheticCloudData(density, gif), 0);
    writeFile((served / "clouds1.dat").string(), gif.data(), gif.size());
    Preferences prefs = preferenceDefaults();
    prefs.cloudType = 0;
    prefs.cloudDataMode = 2;  // when asked
    prefs.proxyMode = 1;      // nginx serves its folder to a proxy request
    std::strcpy(prefs.proxyHost, "127.0.0.1");
    prefs.proxyPort = std::stoi(servers["nginx"]);
    writeFile(data.path("Preferences.dcf"), &prefs, sizeof prefs);
    DynamicState state = dynamicStateDefaults();
    std::snprintf(state.clouds1Url, sizeof state.clouds1Url, "http://127.0.0.1/%s/clouds1.dat", folder.c_str());
    writeFile(data.path("DynPrefs.dcf"), &state, sizeof state);

    open();
    GtkWidget* button = in("wallpaper-page", "download-now");
    GtkWidget* progress = in("wallpaper-page", "download-progress");
    GtkWidget* status = in("wallpaper-page", "cloud-status");
    // Offered once the window has made the missing cloud maps from the installed data.
    ASSERT_TRUE(iterateUntil([&] { return gtk_widget_get_sensitive(button); }));
    EXPECT_NE(std::string(adw_action_row_get_subtitle(ADW_ACTION_ROW(status))).find("none yet"), std::string::npos);
    gtk_widget_activate(button);  // the button is pressed for a moment, then clicked
    EXPECT_TRUE(iterateUntil([&] { return gtk_widget_get_visible(progress); }, 10)) << lastToldMessage(window);
    ASSERT_TRUE(iterateUntil([&] { return !downloadRunning && gtk_widget_get_sensitive(button); }, 120));
    EXPECT_TRUE(std::filesystem::exists(data.path("Clouds1.net")))
        << gtk_progress_bar_get_text(GTK_PROGRESS_BAR(progress)) << " " << lastToldMessage(window);
    EXPECT_TRUE(std::filesystem::exists(data.path("Clouds1-360.map")));  // the working maps' width
    EXPECT_DOUBLE_EQ(gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(progress)), 1);
    std::string told = adw_action_row_get_subtitle(ADW_ACTION_ROW(status));
    EXPECT_EQ(told.find("Last download: none yet"), std::string::npos) << told;
    DynamicState saved;
    std::ifstream in(data.path("DynPrefs.dcf"), std::ios::binary);
    in.read(reinterpret_cast<char*>(&saved), sizeof saved);
    EXPECT_GT(saved.clouds1LastDownload, 0);
    std::error_code ignored;
    std::filesystem::remove_all(served, ignored);
}

TEST_F(SettingsWindowTest, ApplySetsTheGnomeWallpaperAndTheLockScreenPicture)
{
    open();
    struct ApplyCase {
        const char* page;
        const char* stack;
        const char* schema;
        const char* picture;  // the start of the picture's name
    };
    for (const ApplyCase& c :
         {ApplyCase{"wallpaper-page", "wallpaper", "org.gnome.desktop.background", "Lumaterra-"},
          ApplyCase{"lock-screen-page", "lock-screen", "org.gnome.desktop.screensaver", "LumaterraLock-"}}) {
        SCOPED_TRACE(c.page);
        showPage(c.stack);
        GtkWidget* apply = in(c.page, "apply");
        ASSERT_TRUE(gtk_widget_get_sensitive(apply));
        gtk_widget_activate(apply);
        GtkWidget* status = in(c.page, "apply-status");
        ASSERT_TRUE(iterateUntil([&] {
            std::string text = gtk_label_get_text(GTK_LABEL(status));
            return gtk_widget_get_sensitive(apply) && !text.empty() && text.find("Setting") == std::string::npos;
        }));
        std::string said = gtk_label_get_text(GTK_LABEL(status));
        EXPECT_NE(said.find("shows the new picture"), std::string::npos) << said;
        std::string uri = gsettingsValue(c.schema, "picture-uri");
        std::string folder = "file://" + std::filesystem::canonical(data.root()).string() + "/" + c.picture;
        EXPECT_EQ(uri.rfind("'" + folder, 0), 0u) << uri;
        std::string path = uri.substr(8, uri.size() - 9);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
    // Each picture keeps its own name: the lock screen's did not remove the wallpaper's.
    std::string wallpaper = gsettingsValue("org.gnome.desktop.background", "picture-uri");
    EXPECT_TRUE(std::filesystem::exists(wallpaper.substr(8, wallpaper.size() - 9)));
}

TEST_F(SettingsWindowTest, TheLockScreenPageSaysWhereNoLockScreenPictureCanBeSet)
{
    setenv("XDG_CURRENT_DESKTOP", "XFCE", 1);
    open();
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    GtkWidget* note = in("lock-screen-page", "lock-screen-availability");
    EXPECT_STREQ(adw_preferences_row_get_title(ADW_PREFERENCES_ROW(note)), "Not available on this desktop");
    EXPECT_NE(std::string(adw_action_row_get_subtitle(ADW_ACTION_ROW(note))).find("Xfce"), std::string::npos);
    EXPECT_FALSE(gtk_widget_get_sensitive(in("lock-screen-page", "apply")));
    EXPECT_TRUE(gtk_widget_get_sensitive(in("wallpaper-page", "apply")));
    pick(in("lock-screen-page", "projection"), projectionMap);  // the settings are still kept
    EXPECT_EQ(savedView(data.root(), screenSaverCopy).projection, projectionMap);
}

TEST_F(SettingsWindowTest, KeepTheWallpaperCurrentInstallsAndRemovesTheDaemon)
{
    struct stat info;
    if (stat("/run/systemd/system", &info) == 0)
        GTEST_SKIP() << "a systemd user unit would be installed on this machine";
    open();
    GtkWidget* keep = findNamed(window, "keep-current");
    ASSERT_NE(keep, nullptr);
    ASSERT_FALSE(gtk_switch_get_active(GTK_SWITCH(keep)));
    gtk_switch_set_active(GTK_SWITCH(keep), TRUE);
    ASSERT_TRUE(iterateUntil([&] { return gtk_widget_get_sensitive(keep); }, 120));
    // The daemon was started apart; it says it runs once it holds its lock.
    EXPECT_TRUE(iterateUntil([] { return readDaemonState().running; }, 60)) << lastToldMessage(window);
    EXPECT_TRUE(gtk_switch_get_active(GTK_SWITCH(keep)));
    long pid = readDaemonState().pid;

    gtk_switch_set_active(GTK_SWITCH(keep), FALSE);
    ASSERT_TRUE(iterateUntil([&] { return gtk_widget_get_sensitive(keep); }, 120));
    EXPECT_FALSE(readDaemonState().running) << lastToldMessage(window);
    if (readDaemonState().running && pid > 0)
        kill(static_cast<pid_t>(pid), SIGTERM);
    EXPECT_FALSE(gtk_switch_get_active(GTK_SWITCH(keep)));
}

TEST_F(SettingsWindowTest, BadStatesAreToldInPlainWords)
{
    struct BadState {
        const char* what;
        std::function<void()> make;
        const char* widget;  // where it is told
        const char* words;
    };
    const BadState states[] = {
        {"no-program-folder", [this] { open("/nonexistent/lumaterra"); }, "problem-page", "does not exist"},
        {"damaged-settings-file",
         [this] {
             writeText(data.path("Options0.dcf"), "not a record");
             open();
         },
         "problem-banner", "are damaged"},
        {"damaged-map",
         [this] {
             writeText(program.path("Halves.map"), "not a map at all");
             open();
         },
         "preview-problem", "damaged"},
        {"no-desktop",
         [this] {
             // The window's own display stays open; the session says nothing of a desktop.
             for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "SWAYSOCK", "WAYLAND_DISPLAY"})
                 unsetenv(name);
             std::string display = std::getenv("DISPLAY");
             unsetenv("DISPLAY");
             open();
             setenv("DISPLAY", display.c_str(), 1);
             setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
         },
         "problem-banner", "No desktop was found"},
    };
    for (const BadState& s : states) {
        SCOPED_TRACE(s.what);
        s.make();
        GtkWidget* told = nullptr;
        ASSERT_TRUE(iterateUntil([&] {
            told = findNamed(window, s.widget);
            return told && gtk_widget_get_mapped(told);
        }));
        std::string text = GTK_IS_LABEL(told) ? gtk_label_get_text(GTK_LABEL(told))
                                              : adw_status_page_get_description(ADW_STATUS_PAGE(told));
        EXPECT_NE(text.find(s.words), std::string::npos) << text;
        settle();
        keepScreenshot(window, std::string("bad-state-") + s.what);
        gtk_window_destroy(GTK_WINDOW(window));
        window = nullptr;
        SetUp();  // the next state starts from good folders
    }
}

// LUMATERRA_SHOT_PROGRAM_FOLDER may name a program folder with the real maps
// and cities, for screenshots of real pictures; the test's own map otherwise.
TEST_F(SettingsWindowTest, ScreenshotsOfBothPagesLightAndDarkBeforeAndAfterAChange)
{
    const char* real = std::getenv("LUMATERRA_SHOT_PROGRAM_FOLDER");
    if (real) {
        std::filesystem::remove(data.path("Options0.dcf"));  // the built-in views, on the real map
        std::filesystem::remove(data.path("Options1.dcf"));
    }
    open(real);
    gtk_window_set_default_size(GTK_WINDOW(window), 1180, 780);
    if (real) {
        // The fresh data folder gets its cloud maps first; the previews are drawn again with them.
        GtkWidget* preview = in("wallpaper-page", "preview");
        ASSERT_TRUE(iterateUntil([&] { return shownCount(preview) > 0; }));
        int first = shownCount(preview);
        auto cloudMapMade = [&] {
            for (const auto& entry : std::filesystem::directory_iterator(data.root()))
                if (entry.path().filename().string().rfind("Clouds", 0) == 0 && entry.path().extension() == ".map")
                    return true;
            return false;
        };
        EXPECT_TRUE(iterateUntil([&] { return cloudMapMade() && shownCount(preview) > first; }, 120));
    }
    struct Shot {
        AdwColorScheme scheme;
        const char* style;
    };
    for (const Shot& shot : {Shot{ADW_COLOR_SCHEME_FORCE_LIGHT, "light"}, Shot{ADW_COLOR_SCHEME_FORCE_DARK, "dark"}}) {
        adw_style_manager_set_color_scheme(adw_style_manager_get_default(), shot.scheme);
        for (const char* stack : {"wallpaper", "lock-screen"}) {
            const char* pageName = std::strcmp(stack, "wallpaper") == 0 ? "wallpaper-page" : "lock-screen-page";
            showPage(stack);
            GtkWidget* preview = in(pageName, "preview");
            ASSERT_TRUE(iterateUntil([&] { return shownCount(preview) > 0 && gtk_widget_get_mapped(preview); }));
            settle();
            keepScreenshot(window, std::string(stack) + "-" + shot.style + "-before");
            GtkWidget* projection = in(pageName, "projection");
            guint now = adw_combo_row_get_selected(ADW_COMBO_ROW(projection));
            int count = shownCount(preview);
            auto changed = std::chrono::steady_clock::now();
            pick(projection, now == projectionMap ? projectionGlobe : projectionMap);
            ASSERT_TRUE(previewShownAfter(preview, count));
            std::printf("%s preview shown %.0f ms after the change\n", stack,
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - changed).count());
            settle();
            keepScreenshot(window, std::string(stack) + "-" + shot.style + "-after");
        }
    }
    // The lower part of the wallpaper page: a layer opened, the cloud data, the Advanced section.
    adw_style_manager_set_color_scheme(adw_style_manager_get_default(), ADW_COLOR_SCHEME_FORCE_LIGHT);
    showPage("wallpaper");
    adw_expander_row_set_expanded(ADW_EXPANDER_ROW(in("wallpaper-page", "cloudsEnabled")), TRUE);
    adw_expander_row_set_expanded(ADW_EXPANDER_ROW(in("wallpaper-page", "advanced")), TRUE);
    settle();
    GtkWidget* scrolled = findScrolled(page("wallpaper-page"));
    ASSERT_NE(scrolled, nullptr);
    GtkAdjustment* down = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scrolled));
    gtk_adjustment_set_value(down, 420);
    settle();
    keepScreenshot(window, "wallpaper-light-layers");
    gtk_adjustment_set_value(down, gtk_adjustment_get_upper(down) - gtk_adjustment_get_page_size(down));
    settle();
    keepScreenshot(window, "wallpaper-light-bottom");
}

}  // namespace
