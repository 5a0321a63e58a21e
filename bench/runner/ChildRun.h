#pragma once
// Starts one measured program, collects its "bench: ..." lines and what the
// kernel knows of it when it ends (peak resident memory, CPU time).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ChildCommand {
    std::vector<std::string> Argv;
    std::map<std::string, std::string> Env; // added to ours
    int TimeoutMs = 60000;
};

struct ChildResult {
    int64_t StartNs = 0;      // taken just before the process was created
    std::vector<std::string> Lines; // its "bench: " lines, without the prefix
    std::string Errors;       // its standard error, for a failed run
    bool TimedOut = false;
    int ExitCode = -1;        // -1 when it did not exit normally
    long MaxRssKiB = 0;
    int64_t CpuNs = 0;

    bool Ok() const { return !TimedOut && ExitCode == 0; }
    // The value after "<key> " or "<key>=" in the first line naming it.
    std::string Field(const std::string& key) const;
    double Number(const std::string& key) const; // NaN when missing
};

ChildResult RunChild(const ChildCommand& command);
