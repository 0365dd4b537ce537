// A private headless sway for a test: two 160 x 100 outputs side by side,
// drawn in memory (WLR_BACKENDS=headless, the pixman renderer), with its
// sockets in a runtime folder of its own. Sway refuses to run as root, so a
// test run by root starts it as the user nobody. Ended with the object.
#pragma once
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "linux/desktop/spawn.h"

class PrivateSway {
public:
    PrivateSway()
    {
        char folder[] = "/tmp/lumaterra-sway-XXXXXX";
        if (!mkdtemp(folder))
            return;
        runtime_ = folder;
        std::ofstream(runtime_ + "/config") << "xwayland disable\n"
                                               "output HEADLESS-1 resolution 160x100 position 0 0\n"
                                               "output HEADLESS-2 resolution 160x100 position 160 0\n";
        bool root = geteuid() == 0;
        if (root && chown(folder, nobody, nobody) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0)
            startSway(root);
        for (int k = 0; k < 500 && socket_.empty(); k++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::string found = ipcSocket();
            if (!found.empty() && runProgram({"swaymsg", "-s", found, "-t", "get_version"}) == 0)
                socket_ = found;
        }
    }
    ~PrivateSway()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (!runtime_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(runtime_, ignored);
        }
    }
    // SWAYSOCK of the running sway; empty when it did not start.
    const std::string& socket() const { return socket_; }
    const std::string& runtimeFolder() const { return runtime_; }
    std::string log() const
    {
        std::ifstream in(runtime_ + "/sway.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The outputs as one picture of rows of red, green, blue (grim's PNG
    // through ImageMagick), or the one output named.
    std::string screenRgb(const std::string& output = "") const
    {
        std::string shot = runtime_ + "/shot.png", rgb;
        std::vector<std::string> grim = {"env", "XDG_RUNTIME_DIR=" + runtime_,
                                         "WAYLAND_DISPLAY=" + entryNamed("wayland-"), "grim"};
        if (!output.empty())
            grim.insert(grim.end(), {"-o", output});
        grim.push_back(shot);
        if (runProgram(grim) != 0)
            return "";
        runProgram({"convert", shot, "-depth", "8", "rgb:-"}, &rgb);
        return rgb;
    }

private:
    static constexpr uid_t nobody = 65534;

    [[noreturn]] void startSway(bool root)
    {
        int log = open((runtime_ + "/sway.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, 1);
        dup2(log, 2);
        if (root && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(126);
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        setenv("HOME", runtime_.c_str(), 1);
        setenv("WLR_BACKENDS", "headless", 1);
        setenv("WLR_RENDERER", "pixman", 1);
        setenv("WLR_HEADLESS_OUTPUTS", "2", 1);
        setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("DISPLAY");
        unsetenv("SWAYSOCK");
        execlp("sway", "sway", "-c", (runtime_ + "/config").c_str(), (char*)nullptr);
        _exit(127);
    }

    // The runtime folder's socket whose name starts so (not a lock file).
    std::string entryNamed(const char* start) const
    {
        std::string found;
        if (DIR* dir = opendir(runtime_.c_str())) {
            while (dirent* entry = readdir(dir)) {
                std::string name = entry->d_name;
                if (name.rfind(start, 0) == 0 && name.find(".lock") == std::string::npos)
                    found = name;
            }
            closedir(dir);
        }
        return found;
    }
    std::string ipcSocket() const
    {
        std::string name = entryNamed("sway-ipc.");
        return name.empty() ? name : runtime_ + "/" + name;
    }

    pid_t pid_ = -1;
    std::string runtime_;
    std::string socket_;
};
