// The progress dialog (resource 501) of the start-up jobs: a worker thread
// does the job while the main thread runs the modal dialog, which shows the
// status report and ends with the worker's code. Win32 only.
#pragma once
#include <cstdint>

// Runs job on a worker thread behind the dialog and returns its code; 3 when
// the worker cannot be started. The status is "Idle" with progress 0
// afterwards.
int32_t runWithProgressDialog(int32_t (*job)());
