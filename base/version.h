// The program's version: shown in the About box and by `lumaterra
// --version`, written into the version resources of both Windows programs
// and into the setup's name. Plain defines, so that the resource compiler
// reads them too.
#pragma once

#define LUMATERRA_VERSION_MAJOR 1
#define LUMATERRA_VERSION_MINOR 0
#define LUMATERRA_VERSION_PATCH 0
#define LUMATERRA_VERSION_TEXT "1.0.0"
