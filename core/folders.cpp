// Storage of the two program-wide folders. Platform-independent.
#include "core/folders.h"

char programFolder[maxPathLength];
char dataFolder[maxPathLength];
