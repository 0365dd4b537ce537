// The program folder (installed, shared data: maps, city files, cloud data)
// and the per-user data folder (settings, pictures, working copies), each an
// ANSI path of at most 260 characters without a trailing separator. Set once
// at start-up; read by everything else. Platform-independent.
#pragma once

constexpr int maxPathLength = 260;

extern char programFolder[maxPathLength];
extern char dataFolder[maxPathLength];
