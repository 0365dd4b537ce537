// Lowering the calling thread's scheduling priority to idle, for the worker
// threads that the lowThreadPriority preference sends to the background.
// Implemented in platform/posix/thread_priority.cpp and
// platform/win32/thread_priority.cpp.
#pragma once

// True when the calling thread now runs at idle priority.
bool lowerCurrentThreadPriority();

// True when the calling thread runs at idle priority (lowered as above), so
// that the helpers it starts can be lowered with it.
bool currentThreadPriorityIsLow();
