// What a running daemon tells the other commands: one daemon per data
// folder holds a lock on "LMDaemon.lock" there for its whole run, and keeps
// in that file its process id, its last picture and when the next one is
// due, so that "lumaterra daemon --status" can say whether it runs and
// what it does. Linux only.
#pragma once
#include <cstdint>
#include <string>

struct DaemonState {
    bool running = false;  // a process holds the lock
    long pid = 0;
    int64_t lastMoment = 0;  // the moment of the last picture set, 0 when none yet
    std::string lastPicture;
    int64_t nextMoment = 0;  // when the next picture is due, 0 when unknown
};

// Takes the lock for this process; false with the reason (another daemon
// runs on the folder, or the file cannot be made).
bool claimDaemonLock(std::string* problemOut);
void releaseDaemonLock();

// Rewrites the file of the lock held with the daemon's state.
void recordDaemonState(const DaemonState& state);

// The state of the data folder's daemon, running or not.
DaemonState readDaemonState();
