/*
 * Turns console logging on and captures standard output through googletest; the first call to
 * lines ends both and splits the output, and the filters then search those lines.
 */
#include "LogCapture.h"

#include <gtest/gtest.h>  // CaptureStdout

#include "engine/Engine.h"     // the logger's settings
#include "engine/IoUtility.h"  // splitLines

LogCapture::LogCapture() {
    engine.settingManager.loadLines({"console_logging\t1", "file_logging\t0"});
    testing::internal::CaptureStdout();
}

LogCapture::~LogCapture() {
    // Ends the capture if no test did, so standard output is not left captured.
    lines();
}

const std::vector<std::string>& LogCapture::lines() {
    if (capturing) {
        capturing = false;
        const std::string output = testing::internal::GetCapturedStdout();
        engine.settingManager.loadLines({"console_logging\t0"});
        captured = IoUtility::splitLines(output);
        // An empty last piece, as a final newline can leave, is dropped.
        if (!captured.empty() && captured.back().empty()) {
            captured.pop_back();
        }
    }
    return captured;
}

std::vector<std::string> LogCapture::startingWith(const std::string& prefix) {
    std::vector<std::string> matches;
    for (const std::string& line : lines()) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            matches.push_back(line);
        }
    }
    return matches;
}

int LogCapture::count(const std::string& prefix) {
    return static_cast<int>(startingWith(prefix).size());
}
