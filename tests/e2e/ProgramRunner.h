// Runs the built program with arguments in a folder and captures what it says.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace e2e {

struct Run {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

inline std::string slurp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// environment: "NAME=VALUE" settings for the program. With timeoutSeconds, a program that does not
// end by then is stopped (status 124), so that a hang fails the test instead of stopping it.
inline Run runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& folder, const std::vector<std::string>& environment = {},
                      int timeoutSeconds = 0)
{
    const auto outFile = folder / ".run-out", errFile = folder / ".run-err";
    std::string command = "cd " + quoted(folder.string()) + " && env -u DISPLAY";
    for (const auto& setting : environment)
        command += " " + quoted(setting);
    if (timeoutSeconds > 0)
        command += " timeout -k 5 " + std::to_string(timeoutSeconds);
    command += " " + quoted(program);
    for (const auto& a : args)
        command += " " + quoted(a);
    command += " >" + quoted(outFile.string()) + " 2>" + quoted(errFile.string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    Run r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return r;
}

// A fresh folder for one test.
inline std::filesystem::path scratch(const std::string& name)
{
    const auto dir = std::filesystem::path(VEMO_BINARY_DIR) / "e2e" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::filesystem::path showcase()
{
    return std::filesystem::path(VEMO_SOURCE_DIR) / "examples" / "showcase.vmd";
}

} // namespace e2e
