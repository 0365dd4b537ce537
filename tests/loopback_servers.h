// What the tests against the servers on 127.0.0.1 read of them: ctest starts
// nginx and tinyproxy first (tests/net/loopback_servers.sh, fixture
// LoopbackServers), and they write their ports as NAME=VALUE lines into
// loopback-servers/ports in the build folder, the tests' working folder, and
// their temporary folder into loopback-servers/temp.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

// Every NAME=VALUE of the ports file, and "temp": the servers' folder.
// Empty when the servers are not running.
inline std::map<std::string, std::string> loopbackValues()
{
    std::map<std::string, std::string> values;
    std::ifstream file("loopback-servers/ports");
    std::string line;
    while (std::getline(file, line))
        if (size_t equals = line.find('='); equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    std::ifstream temp("loopback-servers/temp");
    std::getline(temp, values["temp"]);
    return values;
}

// A POSIX path of the servers' side as this program reaches it (under Wine:
// drive Z:).
inline std::filesystem::path hostPath(const std::string& posixPath)
{
#ifdef _WIN32
    std::string path = "Z:" + posixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
#else
    return posixPath;
#endif
}
