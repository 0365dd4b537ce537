// The main program's command line: the options "-MINIMIZE", "-STARTWITHWIN"
// and "-QUIT", in any letter case, one after the other with or without
// blanks between them. Platform-independent.
#pragma once

struct CommandLineFlags {
    bool minimize = false;            // do not show the main dialog at start
    bool startedWithWindows = false;  // started by the Startup-folder shortcut
    bool quitRequested = false;       // end the running instance
};

// Sets the flag of every option from the start of the text; the first word
// that is not one of the three ends the parsing, and what follows it is ignored.
void parseCommandLine(const char* text, CommandLineFlags& flags);
