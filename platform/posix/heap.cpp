// glibc keeps freed blocks below the top of its heap until it is trimmed;
// other C libraries give nothing to trim here.
#include "platform/heap.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#ifdef __GLIBC__
#include <malloc.h>
#endif

void returnFreedHeapMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
