// The program-wide table of random values: 4096 doubles forming a shuffled,
// even spread over 0..1 (each i / 4095 once), filled once at start-up, and
// one shared cursor that walks through it. The star field, the background
// image offset, the random screen area and the synthetic cloud particles all
// draw from it. Platform-independent.
//
// The table is written only by initRandomTable, on the main thread before any
// worker starts, and only read afterwards. The cursor is shared by every
// thread without a lock (relaxed atomic loads and stores): interleaved
// updates only change which values are drawn. Whatever the cursor holds, it
// is reduced into 0..4095 before it indexes the table.
#pragma once
#include <atomic>
#include <cstdint>

constexpr int32_t randomTableSize = 4096;

extern double randomTable[randomTableSize];
extern std::atomic<int32_t> randomCursor;

// Fills the table with i / 4095 and shuffles it with 4096 swaps drawn from
// the program's C-library generator, started from its unseeded state.
void initRandomTable();

// index mod 4096, never negative.
int32_t wrapRandomIndex(int64_t index);
// The table entry at any index, wrapped into the table.
double randomValueAt(int64_t index);

// The cursor, reduced into 0..4095 (a value found out of range is wrapped).
int32_t currentRandomCursor();
// Stores index mod 4096 as the cursor.
void setRandomCursor(int64_t index);

// The value under the cursor; the cursor moves on by one, from 4095 to 0.
double drawRandom();
// cursor = (cursor + count) mod 4096.
void advanceRandom(int64_t count);
