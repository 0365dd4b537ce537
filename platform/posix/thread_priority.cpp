// Idle priority for the calling thread on POSIX systems: the SCHED_IDLE
// policy where the system has it, else the weakest nice value.
#include "platform/thread_priority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <cerrno>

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

bool currentThreadPriorityIsLow()
{
#ifdef SCHED_IDLE
    int policy = 0;
    sched_param parameters = {};
    if (pthread_getschedparam(pthread_self(), &policy, &parameters) == 0 && policy == SCHED_IDLE)
        return true;
#endif
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, 0);
    return errno == 0 && nice >= 19;
}
