#ifndef TESTS_CHILDPROCESS_H
#define TESTS_CHILDPROCESS_H

#include <sys/types.h>  // pid_t

#include <string>  // arguments and output
#include <vector>  // argument lists

// A program started in a given working folder with its standard output and
// error collected. The program is killed when the object goes away.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& arguments, const std::string& workingDir);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads output until it contains text; false when the program ended
    // without it, or when it did not come within a hang's bound (Waiting.h).
    bool waitForOutput(const std::string& text);
    // Waits for the program to end by itself; true with its exit code (a
    // killed program reports 128 + signal), false when it hangs.
    bool waitForExit(int& exitCode);
    // Everything read so far from standard output and standard error.
    const std::string& output() const;
    bool running();
    void kill();

private:
    // Moves what the pipe holds into output; true when something arrived.
    bool drain(int waitMilliseconds);

    pid_t pid = -1;
    int outputFd = -1;
    std::string collected;
    bool exited = false;
    int status = 0;
};

#endif
