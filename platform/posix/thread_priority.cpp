// Idle priority for the calling thread on POSIX systems: the SCHED_IDLE
// policy where the system has it, else the weakest nice value.
#include "platform/thread_priority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

bool lowerCurrentThreadPriority()
{
#ifdef SCHED_IDLE
    sched_param parameters = {};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &parameters) == 0)
        return true;
#endif
    // On Linux a nice value set for the process id 0 applies to the calling thread.
    return setpriority(PRIO_PROCESS, 0, 19) == 0;
}
