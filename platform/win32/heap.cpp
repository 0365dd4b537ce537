// The C run-time heap gives its free blocks back to Windows on request.
#include "platform/heap.h"

#include <malloc.h>

void returnFreedHeapMemory()
{
    _heapmin();
}
