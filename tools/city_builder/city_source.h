// The city list the builder starts from: the data file of the npm package
// "city-timezones" (a JSON array of objects with city, city_ascii, lat, lng,
// pop, country, province and timezone), read into plain records. Native tool.
#pragma once
#include <string>
#include <vector>

struct SourceCity {
    std::string name;       // UTF-8
    std::string asciiName;  // the package's ASCII spelling
    std::string country;    // UTF-8
    std::string province;   // UTF-8, may be empty
    std::string zone;       // time-zone name, e.g. "Europe/Paris"; empty when the package has none
    double latitude = 0;
    double longitude = 0;
    double population = 0;
};

// Parses the JSON text; false with a message when it is not such an array.
bool parseSourceCities(const std::string& json, std::vector<SourceCity>* cities, std::string* error);

// Windows-1252 text for UTF-8 text; false when a character has no place in it.
bool utf8ToWindows1252(const std::string& utf8, std::string* ansi);
