#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
    int status = -1;  // exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs a program with arguments (no shell), waits for it and collects its output.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args);

}  // namespace testing_support
