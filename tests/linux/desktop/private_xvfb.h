// A private Xvfb for a test: the first free display of :70 to :79, ended
// when the object goes. It does not reset when the last client leaves, so a
// root pixmap kept by the server outlives its setter, as under a desktop.
#pragma once
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "linux/desktop/spawn.h"

class PrivateXvfb {
public:
    explicit PrivateXvfb(const char* size)
    {
        for (int number = 70; number <= 79 && display_.empty(); number++) {
            std::string name = ":" + std::to_string(number);
            std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            if (access(lock.c_str(), F_OK) == 0)
                continue;
            pid_ = fork();
            if (pid_ == 0) {
                execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", size, "-nolisten", "tcp", "-noreset",
                       (char*)nullptr);
                _exit(127);
            }
            for (int k = 0; k < 100; k++) {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                if (runProgram({"xdpyinfo", "-display", name}) == 0) {
                    display_ = name;
                    break;
                }
            }
            if (display_.empty())
                stop();
        }
    }
    ~PrivateXvfb() { stop(); }
    const std::string& display() const { return display_; }

private:
    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    pid_t pid_ = -1;
    std::string display_;
};
