#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace skykick::test {

/// What one run of the headless program gave.
struct RunResult {
    int exitCode = -1;  ///< -1 when it did not exit normally (a signal)
    std::string out;
    std::string err;
};

inline std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
}

/// Runs the headless program (SKYKICK_HEADLESS_BIN) with `args`, no shell,
/// collecting its output; its stderr (the game's debug log and any message)
/// goes to a file read after.
inline RunResult runHeadless(const std::vector<std::string>& args) {
    TempDir logs;
    std::string errPath = logs.path() + "stderr.txt";
    int out[2];
    if (pipe(out) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        if (std::FILE* err = std::fopen(errPath.c_str(), "w")) dup2(fileno(err), 2);
        std::vector<std::string> copy = args;
        std::string bin = SKYKICK_HEADLESS_BIN;
        std::vector<char*> argv{bin.data()};
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    RunResult r;
    r.out = readAll(out[0]);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errPath);
    r.err.assign((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    return r;
}

}  // namespace skykick::test
