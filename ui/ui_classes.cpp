// registerUiClasses of ui_classes.h. Win32 only.
#include "ui/ui_classes.h"

#include "ui/dialog_fields.h"
#include "ui/hyperlink.h"
#include "ui/image_view.h"

// Stores the title font, then registers both window classes, trying the second even when the first
// has failed.
bool registerUiClasses(HFONT boldDialogFont)
{
    dialogTitleFont = boldDialogFont;
    bool imageView = registerImageViewClass();
    bool hyperlink = registerHyperlinkWindowClass() >= 0;
    return imageView && hyperlink;
}
