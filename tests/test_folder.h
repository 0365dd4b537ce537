// A fresh temporary folder for one test, removed with everything in it when
// the test ends.
#pragma once
#include <filesystem>
#include <random>
#include <string>

class TestFolder {
public:
    TestFolder()
    {
        std::random_device seed;
        auto base = std::filesystem::temp_directory_path();
        do {
            folder_ = base / ("lumaterra-test-" + std::to_string(seed()));
        } while (std::filesystem::exists(folder_));
        std::filesystem::create_directories(folder_);
    }
    ~TestFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The folder itself, and a file in it, in the platform's own form.
    std::string root() const { return folder_.string(); }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

private:
    std::filesystem::path folder_;
};
