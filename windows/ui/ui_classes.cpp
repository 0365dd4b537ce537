// registerUiClasses of ui_classes.h. Win32 only.
#include "windows/ui/ui_classes.h"

#include "windows/ui/dialog_fields.h"
#include "windows/ui/hyperlink.h"
#include "windows/ui/image_view.h"

bool registerUiClasses(HFONT boldDialogFont)
{
    dialogTitleFont = boldDialogFont;
    bool imageView = registerImageViewClass();
    bool hyperlink = registerHyperlinkWindowClass() >= 0;
    return imageView && hyperlink;
}
