// A help viewer registered for the help file's type while a test runs: the
// stub lumaterra_help_viewer_stub.exe, which writes the command line it was
// started with beside itself. The registration the prefix had before comes
// back at the end. Also the other case: no viewer at all.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/file_bytes.h"

class HelpViewer {
public:
    // With viewer false, the help file's type has no program.
    explicit HelpViewer(bool viewer = true)
    {
        char text[MAX_PATH] = "";
        LONG size = sizeof text;
        hadType_ = RegQueryValueA(HKEY_CLASSES_ROOT, ".chm", text, &size) == ERROR_SUCCESS;
        oldType_ = text;
        RegSetValueA(HKEY_CLASSES_ROOT, ".chm", REG_SZ, viewer ? "LumaterraTestHelp" : "LumaterraNoViewer", 0);
        std::string command = "\"" + windowsPath(HELP_VIEWER_STUB) + "\" %1";
        RegSetValueA(HKEY_CLASSES_ROOT, "LumaterraTestHelp\\shell\\open\\command", REG_SZ, command.c_str(), 0);
        std::remove(argumentsFile().c_str());
    }
    ~HelpViewer()
    {
        if (hadType_)
            RegSetValueA(HKEY_CLASSES_ROOT, ".chm", REG_SZ, oldType_.c_str(), 0);
        else
            RegDeleteKeyA(HKEY_CLASSES_ROOT, ".chm");
        RegDeleteTreeA(HKEY_CLASSES_ROOT, "LumaterraTestHelp");
        std::remove(argumentsFile().c_str());
    }
    // The viewer's command line once it has written it (at most about 60 s);
    // empty when it was not started.
    std::string arguments()
    {
        for (int i = 0; i < 6000; i++) {
            std::vector<uint8_t> bytes = readBytes(argumentsFile());
            if (!bytes.empty()) {
                std::remove(argumentsFile().c_str());
                return std::string(bytes.begin(), bytes.end());
            }
            Sleep(10);
        }
        return "";
    }

private:
    static std::string windowsPath(std::string path)
    {
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return "Z:" + path;
    }
    static std::string argumentsFile()
    {
        std::string stub = HELP_VIEWER_STUB;
        return stub.substr(0, stub.rfind('/') + 1) + "viewer-arguments.txt";
    }
    bool hadType_ = false;
    std::string oldType_;
};
