// The settings the window edits: the program and data folders set up as the
// command line sets them up, every settings record loaded as the program
// loads them, and the problems of the saved files told in plain words
// (a damaged view file is read field by field, so that what the window
// shows is what the next change saves). Linux only.
#pragma once
#include <string>
#include <vector>

struct SavedStateProblems {
    std::string folders;                // why the window cannot work at all; empty when it can
    std::vector<std::string> warnings;  // damaged settings files, each one sentence
};

// Sets up the folders (either may be null: the install record beside the
// program names them) and loads the settings records.
SavedStateProblems openSavedState(const char* programFolder, const char* dataFolder);

// A sentence on the copy's settings file ("Options0.dcf" or "Options1.dcf")
// when it is there but cannot be read as it stands: the wrong size, a format
// of another version, or values outside their ranges; empty otherwise.
std::string damagedViewFileProblem(int copy);

// Takes the copy's settings file into the live copy when another program
// (lumaterra settings, a second window) replaced it since the window last
// read or wrote it, so that the window's next change is saved on top of that
// change instead of over it. A file that is missing or damaged is not taken.
// True when the live copy changed.
bool takeViewCopyChangedOutside(int copy);

// The same for the preferences ("Preferences.dcf"; the window keeps its
// passwords, which the file never holds) and for the cloud download state
// ("DynPrefs.dcf"), which savePreferencesTold saves with them. A file whose
// values lie outside their ranges is not taken either. True when the live
// record changed.
bool takePreferencesChangedOutside();
bool takeDownloadStateChangedOutside();

// Saves the copy's record whole into its settings file; false with the
// sentence to show.
bool saveViewCopyTold(int copy, std::string* problemOut);

// Saves the preferences and the download state; false with the sentence.
bool savePreferencesTold(std::string* problemOut);

// The file's path in the data folder, for messages.
std::string dataFileShown(const char* name);
