// Small field helpers of the Options pages (ui/options_pages.h). Win32 only.
#include "ui/options_pages.h"

// Moves text, ticks and credentials between a page's controls and fixed-size fields, and answers
// the frame's two closing commands for all three pages.
void storeItemText(HWND page, int id, char* field, int capacity)
{
    // 0 means an empty box or a failed read; both leave an empty string.
    if (GetDlgItemTextA(page, id, field, capacity) == 0)
        field[0] = '\0';
    field[capacity - 1] = '\0';
}

uint8_t isItemChecked(HWND page, int id)
{
    return IsDlgButtonChecked(page, id) == BST_CHECKED ? 1 : 0;
}
