// Building the city and country lines from the source cities. Names become
// Windows-1252 texts (the package's ASCII spelling where a character has no
// place in it), without ";" or control characters; cities of one name in one
// country are told apart by their province. Native tool.
#include "tools/city_builder/city_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "cities/city_scramble.h"
#include "cities/city_table.h"

namespace {

// A name as the city files hold it; empty when it cannot be written.
std::string fileText(const std::string& utf8, const std::string& ascii)
{
    std::string text;
    // The second call clears what the first left behind, so the two spellings never mix.
    if (!utf8ToWindows1252(utf8, &text) && !utf8ToWindows1252(ascii, &text))
        return "";
    for (char& c : text) {
        // A semicolon separates the fields of a line, and a line feed would end it.
        if (c == ';')
            c = ',';
        else if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    }
    return text;
}

// A city ready for writing: name, country and province have been through fileText, while zone
// keeps the source's spelling because it is the key into the rules.
struct City {
    std::string name, country, province, zone;
    double latitude, longitude, population;
};

// Seconds to hours in the shortest form: 19800 gives 5.5, 20700 gives 5.75, 3600 gives 1.
std::string formatOffset(int seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds / 3600.0);
    return text;
}

// Two entries with the same texts are one place only when both coordinates differ by less than
// half a degree; otherwise they are two cities and both need a name.
bool samePlace(const City& a, const City& b)
{
    return a.country == b.country && a.name == b.name && a.province == b.province &&
           std::fabs(a.latitude - b.latitude) < 0.5 && std::fabs(a.longitude - b.longitude) < 0.5;
}

// Drops repeated entries of one place and gives cities of one name in one country their
// province (then a number) behind the name.
void makeNamesUnique(std::vector<City>& cities)
{
    // Puts entries with the same texts side by side with the most populous first, so the loop
    // below, which looks only at the last kept entry, keeps the larger of two repeats.
    std::sort(cities.begin(), cities.end(), [](const City& a, const City& b) {
        if (a.country != b.country)
            return a.country < b.country;
        if (a.name != b.name)
            return a.name < b.name;
        if (a.province != b.province)
            return a.province < b.province;
        return a.population > b.population;
    });
    std::vector<City> kept;
    for (const City& c : cities)
        if (kept.empty() || !samePlace(kept.back(), c))
            kept.push_back(c);
    // Counted after the repeats are gone, so a city listed twice doesn't get its province added
    // for that alone.
    std::map<std::pair<std::string, std::string>, int> count;
    for (const City& c : kept)
        count[{c.country, c.name}]++;
    std::set<std::pair<std::string, std::string>> used;
    for (City& c : kept) {
        // The count is looked up under the plain name, before this line changes it.
        if (count[{c.country, c.name}] > 1 && !c.province.empty())
            c.name += " (" + c.province + ")";
        // The first city keeps the base name and the next ones get (2), (3) and so on. Used names
        // include those already extended, so an added province can't produce a name that is
        // already taken.
        std::string base = c.name;
        for (int n = 2; !used.insert({c.country, c.name}).second; n++)
            c.name = base + " (" + std::to_string(n) + ")";
    }
    cities = kept;
}

}  // namespace

// Works in three passes: it resolves zones and converts names, makes the names unique, then
// numbers the countries and after them the cities, whose lines refer to the country ids. Problems
// with single cities or zones become warnings; only too many ids make it return false.
bool buildCityFiles(const std::vector<SourceCity>& source, const ZoneLookup& lookup, double largePopulation,
                    CityFileTexts* out, std::string* error)
{
    *out = CityFileTexts{};
    std::map<std::string, ZoneRule> rules;
    std::set<std::string> badZones;
    std::vector<City> cities;
    int withoutZone = 0, unnamed = 0;
    for (const SourceCity& s : source) {
        if (s.zone.empty()) {
            withoutZone++;
            continue;
        }
        // Each zone is looked up once, and its outcome is remembered in one of the two
        // collections, so a zone gives at most one warning here however many cities it has.
        if (!rules.count(s.zone) && !badZones.count(s.zone)) {
            ZoneRule rule;
            std::string why;
            if (lookup(s.zone, &rule, &why)) {
                rules[s.zone] = rule;
                if (!rule.note.empty())
                    out->warnings.push_back(s.zone + ": " + rule.note);
            } else {
                badZones.insert(s.zone);
                out->warnings.push_back(s.zone + ": " + why + "; its cities are left out");
            }
        }
        // Covers both a zone that has just failed and one that failed for an earlier city.
        if (badZones.count(s.zone))
            continue;
        // Filled by position, so the order must match the members of City. The country has no
        // ASCII spelling to fall back on and comes out empty if it can't be converted.
        City c{fileText(s.name, s.asciiName),
               fileText(s.country, s.country),
               fileText(s.province, s.province),
               s.zone,
               s.latitude,
               s.longitude,
               s.population};
        // An empty province is allowed; the city then gets only a number if its name is shared.
        if (c.name.empty() || c.country.empty()) {
            unnamed++;
            continue;
        }
        cities.push_back(c);
    }
    if (withoutZone > 0)
        out->warnings.push_back(std::to_string(withoutZone) + " cities without a time zone are left out");
    if (unnamed > 0)
        out->warnings.push_back(std::to_string(unnamed) + " cities whose name cannot be written are left out");
    makeNamesUnique(cities);

    // Countries by name, then zone; the ids of one name are consecutive.
    std::map<std::pair<std::string, std::string>, int> countryIds;
    for (const City& c : cities)
        countryIds[{c.country, c.zone}] = 0;
    // Ids start at 1, so with at most 65534 entries neither 0 nor 0xFFFF is ever given out.
    if (countryIds.size() > 0xFFFE || cities.size() > 0xFFFE) {
        *error = "more countries or cities than 16-bit ids can number";
        return false;
    }
    out->countriesText =
        "# Countries, one line per country and time zone: id;name;utcOffsetHours;dstFlag;dstStart;dstEnd\n"
        "# The comment before each line names its time zone.\n";
    int nextId = 1;
    // The binding is a reference, so the id is stored in the map, where the city lines look it up.
    // The map's order makes a country with two zones get, say, ids 7 and 8.
    for (auto& [key, id] : countryIds) {
        id = nextId++;
        // The rule is present, because cities of failed zones were left out above.
        const ZoneRule& rule = rules[key.second];
        std::string line = std::to_string(id) + ";" + key.first + ";" + formatOffset(rule.standardOffsetSeconds);
        line += rule.observesDst ? ";1;" + rule.dstStart + ";" + rule.dstEnd : ";0";
        out->countriesText += "# zone " + key.second + "\n" + line + "\n";
        out->countryLines++;
    }

    out->citiesText = "# Cities: id;name;countryId;longitude;latitude;population\n";
    out->citiesData = "# More cities: id;name;countryId;longitude;latitude;population\n";
    int cityId = 1;
    for (const City& c : cities) {
        // The inhabitants as a whole number: the labels of larger cities are placed first.
        long long inhabitants = c.population > 0 ? std::llround(std::min(c.population, 4e9)) : 0;
        char coordinates[96];
        // Longitude comes before latitude, as in the header line of both city files.
        std::snprintf(coordinates, sizeof coordinates, "%.4f;%.4f;%lld", c.longitude, c.latitude, inhabitants);
        std::string line = std::to_string(cityId) + ";" + c.name + ";" +
                           std::to_string(countryIds[{c.country, c.zone}]) + ";" + coordinates;
        // Skipping before the id is counted up keeps the written ids without gaps.
        if (line.size() >= static_cast<size_t>(cityLineSize)) {
            out->warnings.push_back("the line of " + c.name + " is too long; left out");
            continue;
        }
        cityId++;
        // A population equal to the limit counts as large. Both files share one run of ids.
        bool large = c.population >= largePopulation;
        (large ? out->citiesText : out->citiesData) += line + "\n";
        (large ? out->largeCities : out->otherCities)++;
    }
    return true;
}

namespace {

bool writeFile(const std::string& path, const std::string& bytes, std::string* error)
{
    // Binary mode keeps the bytes as they are; text mode on Windows would add a carriage return at
    // each line feed, also inside the scrambled data.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, so that an error while flushing the last bytes is noticed too. A
    // failed open also shows up there.
    file.close();
    if (!file) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

bool writeCityFiles(const CityFileTexts& texts, const std::string& folder, std::string* error)
{
    // Scrambling works in place, so it is done on a copy and the caller's text stays plain.
    std::string scrambled = texts.citiesData;
    scrambleCityBytes(reinterpret_cast<uint8_t*>(scrambled.data()), scrambled.size());
    // Stops at the first file that fails; those written before it remain.
    return writeFile(folder + "/Cities.txt", texts.citiesText, error) &&
           writeFile(folder + "/Cities.dat", scrambled, error) &&
           writeFile(folder + "/Countries.txt", texts.countriesText, error);
}
