/*
 * Checks which log messages get out, where they go and how repeats are thinned. The tests for the
 * default sink swap the process's stderr for a temporary file through StderrCapture and search the
 * text, while the last test installs a sink of its own. The LogTest fixture selects the default
 * sink before each test and puts the enabled flag back afterwards.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace engine {
namespace {

// Everything written to stderr while it lives; the log's own sink is the default one.
class StderrCapture {
public:
    // Flushes first so that text buffered earlier does not end up in the capture. The swap is made
    // on the descriptor, which also catches writes that bypass the stderr stream.
    StderrCapture() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        file_ = std::tmpfile();
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture() { Restore(); }
    // Ends the capture before reading, so later output goes to the real stderr again.
    std::string Text() {
        Restore();
        std::rewind(file_);
        std::string text;
        for (int c; (c = std::fgetc(file_)) != EOF;)
            text.push_back(static_cast<char>(c));
        return text;
    }

private:
    // Flushes while the descriptor still points at the file, or buffered text would miss the
    // capture. Setting saved_ to -1 makes a second call, such as the destructor's after Text(), do
    // nothing.
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    int saved_ = -1;
    std::FILE* file_ = nullptr;
};

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        wasEnabled_ = Log::IsEnabled();
        Log::SetSink({});
    }
    void TearDown() override { Log::SetEnabled(wasEnabled_); }
    bool wasEnabled_ = true;
};

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(LogTest, WarningsAndErrorsReachStderrWithTheLogSwitchedOff) {
    Log::SetEnabled(false);
    StderrCapture capture;
    Log::Info("chatter 7f3a");
    Log::Warning("store flush failed 7f3a");
    Log::Error("scene did not load 7f3a");
    const std::string text = capture.Text();
    EXPECT_EQ(text.find("chatter 7f3a"), std::string::npos) << "only chatter is switchable";
    EXPECT_NE(text.find("[warning] store flush failed 7f3a"), std::string::npos) << text;
    EXPECT_NE(text.find("[error] scene did not load 7f3a"), std::string::npos) << text;
}

TEST_F(LogTest, ARepeatedMessagePrintsOnceASecondWithItsCount) {
    StderrCapture capture;
    // The first call prints and the other 49 are held back, which is the count expected below.
    for (int i = 0; i < 50; ++i)
        Log::Error("disk full 91c2");
    Log::Error("another fault 91c2");  // distinct messages are not held back by each other
    std::this_thread::sleep_for(std::chrono::milliseconds(1050));
    Log::Error("disk full 91c2");
    const std::string text = capture.Text();
    EXPECT_EQ(Occurrences(text, "disk full 91c2"), 2u) << text;
    EXPECT_NE(text.find("[error] disk full 91c2 (repeated 49 times)"), std::string::npos) << text;
    EXPECT_EQ(Occurrences(text, "another fault 91c2"), 1u) << text;
}

TEST_F(LogTest, AReplacedSinkGetsEveryWarningAndChatterOnlyWhileEnabled) {
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    Log::SetEnabled(false);
    Log::Info("quiet");
    Log::Warning("w");
    Log::Warning("w");
    Log::SetEnabled(true);
    Log::Info("loud");
    // The sink refers to the local vector, so it has to go before the test returns.
    Log::SetSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{"w", "w", "loud"}));
}

}  // namespace
}  // namespace engine
