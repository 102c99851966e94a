#ifndef TESTS_LOGCAPTURE_H
#define TESTS_LOGCAPTURE_H

#include <string>  // the captured lines
#include <vector>  // one entry per line

// Collects the log lines written while it lives: turns console logging on
// (file logging off) and captures standard output. Both outputs are off
// again afterwards, as the test programs start.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Ends the capture (once) and returns the lines written since it began.
    const std::vector<std::string>& lines();
    // The captured lines that begin with prefix, in the order written.
    std::vector<std::string> startingWith(const std::string& prefix);
    // How many captured lines begin with prefix.
    int count(const std::string& prefix);

private:
    bool capturing = true;
    std::vector<std::string> captured;
};

#endif
