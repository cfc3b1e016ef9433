/*
 * Makes a temporary directory named after the running test plus a random number, which keeps
 * parallel runs apart, and deletes it on destruction.
 */
#include "support/Harness.h"

#include <random>

namespace testing_support {

TempDir::TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    // Parameterised test names contain slashes, which would nest directories.
    for (char& c : name)
        if (c == '/') c = '_';
    std::random_device rd;
    m_path = std::filesystem::temp_directory_path() / ("colossus-" + name + "-" + std::to_string(rd()));
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace testing_support
