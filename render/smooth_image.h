// The anti-aliasing pass over a finished 24-bit bitmap: every pixel becomes
// a weighted mean of itself and its four neighbours, read from a working
// copy ("LMAAIMAG.TMP" in a work folder) so that smoothed pixels never
// feed their neighbours. The working copy has one fixed name, so passes are
// serialised across the whole program. Platform-independent.
#pragma once
#include <atomic>
#include <cstdint>

#include "base/row_workers.h"
#include "mapdata/bitmap_file.h"

// Result codes of smoothImage.
constexpr int32_t smoothCopyFailed = 6;         // the working copy cannot be made
constexpr int32_t smoothCopyNotOpened = 7;      // the working copy cannot be opened
constexpr int32_t smoothBitmapNotOpened = 8;    // the bitmap cannot be opened for writing
constexpr int32_t smoothHeadersUnreadable = 9;  // the headers cannot be read (or do not fit the file)

// Receives the pass's progress, 50..99 percent (the second half of a render).
using SmoothProgress = void (*)(int32_t percent);

// Smooths the bitmap at bitmapPath in place, its working copy in workFolder. Smoothness 0 (or less) leaves
// the file untouched; 1..100 lowers the centre weight from 9.91 to 1 (above
// 100 counts as 100). Unless isPreview, reports progress once a row. A set
// cancel flag stops the pass after the current pixel with 0, leaving the
// bitmap partly smoothed. Returns 0 or one of the codes above; the working
// copy is deleted on every path that made it.
int32_t smoothImage(const char* bitmapPath, const char* workFolder, int32_t smoothness, bool isPreview,
                    const std::atomic<uint8_t>* cancel, SmoothProgress reportProgress = nullptr);

// The same pass over a picture in memory, with the same pixels as a result:
// no working copy, as each band of rows keeps the unsmoothed rows it still
// needs. Reports each row's progress as smoothImage does, in order on the
// calling thread. False when cancelled (the picture is then partly smoothed)
// or when the few rows it keeps cannot be allocated (then it is untouched).
bool smoothPicture(const PictureView& picture, int32_t smoothness, bool isPreview, const std::atomic<uint8_t>* cancel,
                   SmoothProgress reportProgress, const RowWorkers& workers);
