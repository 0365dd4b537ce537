// Small field and command helpers of the Options pages (windows/ui/options_pages.h).
// Win32 only.
#include "windows/ui/options_pages.h"

#include "windows/resources/options_dialog_ids.h"

void storeItemText(HWND page, int id, char* field, int capacity)
{
    if (GetDlgItemTextA(page, id, field, capacity) == 0)
        field[0] = '\0';
    field[capacity - 1] = '\0';
}

uint8_t isItemChecked(HWND page, int id)
{
    return IsDlgButtonChecked(page, id) == BST_CHECKED ? 1 : 0;
}

void showCredentials(HWND page, const char* userName, const char* password)
{
    SetDlgItemTextA(page, IDC_USER_NAME, userName);
    SetDlgItemTextA(page, IDC_PASSWORD, password);
}

void storeCredentials(HWND page, char (&userName)[64], char (&password)[64])
{
    storeItemText(page, IDC_USER_NAME, userName, sizeof userName);
    storeItemText(page, IDC_PASSWORD, password, sizeof password);
}

bool endPageOnFrameCommand(HWND page, int id, void (*storeControls)(HWND page))
{
    switch (id) {
    case IDOK:
        storeControls(page);
        EndDialog(page, IDOK);
        return true;
    case IDCANCEL:
        EndDialog(page, IDCANCEL);
        return true;
    default:
        return false;
    }
}
