// Helpers of the city tests: UTC moments from dates, and a program folder of
// city files made by the test.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/folders.h"
#include "cities/city_database.h"
#include "cities/city_scramble.h"
#include "settings/preferences.h"
#include "tests/test_folder.h"

// Seconds since 1970 of a UTC date and time.
inline int64_t utcMoment(int year, int month, int day, int hour = 0, int minute = 0)
{
    year -= month <= 2;
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t yearOfEra = year - era * 400;
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t days = era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear - 719468;
    return days * 86400 + hour * 3600 + minute * 60;
}

// A temporary program folder with the three city files; the program folder
// is set for the test and put back afterwards.
class CityFiles {
public:
    CityFiles(const std::string& citiesText, const std::string& citiesData, const std::string& countries)
    {
        std::memcpy(savedFolder_, programFolder, sizeof savedFolder_);
        write("Cities.txt", citiesText);
        std::string scrambled = citiesData;
        scrambleCityBytes(reinterpret_cast<uint8_t*>(scrambled.data()), scrambled.size());
        write("Cities.dat", scrambled);
        write("Countries.txt", countries);
        std::snprintf(programFolder, sizeof programFolder, "%s", folder_.root().c_str());
        prepareCityFiles();
    }
    ~CityFiles()
    {
        std::memcpy(programFolder, savedFolder_, sizeof savedFolder_);
        prepareCityFiles();
    }
    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(folder_.path(name), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void remove(const std::string& name) const { std::filesystem::remove(folder_.path(name)); }

private:
    TestFolder folder_;
    char savedFolder_[maxPathLength];
};
