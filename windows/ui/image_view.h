// The image view: a child window of the class "CImgViewClass" that shows a
// bitmap file at its natural size, fitted and centred in an area of its
// parent, with an optional one-line message over it. The screen-area and
// viewpoint selectors and the camera-path map are built on it. Win32 only.
//
// Use: the object lives for the whole run (a static of the dialog code);
// createImageView when the dialog is set up, loadViewImage from a preview
// worker (any thread) for each new picture, destroyImageView with the
// dialog, deleteImageViewObjects at program exit.
#pragma once
#include <windows.h>

#include <cstdint>
#include <mutex>

#include "mapdata/image_codec.h"

constexpr const char* imageViewClassName = "CImgViewClass";

struct ImageView {
    HWND window = nullptr;  // none while not created
    HWND parent = nullptr;
    int32_t controlId = 0;  // the window's id and the wParam of its notifications
    KitImage image;         // empty while no picture is loaded
    char message[256] = {};
    HBRUSH redBrush = nullptr;
    HBRUSH greenBrush = nullptr;
    HPEN redPen = nullptr;
    HPEN greenPen = nullptr;
    HPEN bluePen = nullptr;
    HPEN blackPen = nullptr;
    RECT area = {};     // parent client coordinates, all four inclusive
    int32_t width = 0;  // the window's current size
    int32_t height = 0;
    std::mutex imageLock;  // held while the picture is drawn or replaced
};

// The six brushes and pens; createImageView makes them when they are missing.
void createImageViewObjects(ImageView& view);
// Deletes them and releases the picture (program exit).
void deleteImageViewObjects(ImageView& view);

// Creates the hidden child window with the control id in the area of the
// parent, attaches the object, installs the window procedure and fits the
// window to the area. 0 (also when the window exists already), 1 when the
// window cannot be created. The class is registered here when missing.
int32_t createImageView(ImageView& view, int32_t controlId, const RECT& area, HWND parent, WNDPROC procedure);
// Fits the window into the area keeping the ratio imageWidth : imageHeight,
// never larger than the image, centred; shows it.
void placeImageView(ImageView& view, int32_t imageWidth, int32_t imageHeight);
// Loads a 24-bit bitmap file as the picture: 0, or the kit's error code with
// the control left without picture (an empty path clears it). Posts
// UM_IMAGESIZE and repaints. Safe on a worker thread.
int32_t loadViewImage(const char* path, ImageView& view);
void clearViewMessage(ImageView& view);
// Releases the picture and destroys the window.
void destroyImageView(ImageView& view);

// Draws the picture (or the button face) and the message into a device
// context of the view's size. True when a picture was drawn: only then comes
// the overlay. A picture that could not be drawn leaves the button face and
// "Image display error!" as the message.
bool paintImageView(ImageView& view, HDC dc);
// A WM_PAINT or WM_PRINTCLIENT of a control built on the view: the picture,
// then the overlay (unless the picture failed), drawn off screen and copied
// in one step so that nothing flickers while the mouse drags.
void paintViewWindow(ImageView& view, HWND window, UINT message, WPARAM wParam,
                     void (*drawOverlay)(ImageView& view, HDC dc));

// The plain image view's window procedure.
LRESULT CALLBACK ImageViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers "CImgViewClass"; false only when it is neither registered now
// nor before.
bool registerImageViewClass();

// Sends the WM_COMMAND notification of a control to its parent.
void notifyParent(const ImageView& view, LPARAM lParam);
