// Storage of the two program-wide folders. Platform-independent.
#include "base/folders.h"

char programFolder[maxPathLength];
char dataFolder[maxPathLength];
