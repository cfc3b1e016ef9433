#pragma once

#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace testing_support {

// The test name of a parameterised case from its `name` member ("small human" -> "small_human"), so
// ctest and --gtest_filter say which case ran:
//   INSTANTIATE_TEST_SUITE_P(Kit, BodyTest, ::testing::Values(...), testing_support::NamedCase());
struct NamedCase {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string out;
        for (const char c : std::string_view(info.param.name))
            out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return out.empty() ? "case" + std::to_string(info.index) : out;
    }
};

}  // namespace testing_support
