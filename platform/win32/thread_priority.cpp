// Idle priority for the calling thread on Windows (THREAD_PRIORITY_IDLE).
#include "platform/thread_priority.h"

#include <windows.h>

bool lowerCurrentThreadPriority()
{
    return SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE) != 0;
}

bool currentThreadPriorityIsLow()
{
    return GetThreadPriority(GetCurrentThread()) == THREAD_PRIORITY_IDLE;
}
