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

    // Reads output until it contains text or the time runs out; true when found.
    bool waitForOutput(const std::string& text, double timeoutSeconds);
    // Waits for the program to end by itself; true with its exit code when it
    // ended in time (a killed program reports 128 + signal).
    bool waitForExit(double timeoutSeconds, int& exitCode);
    // Everything read so far from standard output and standard error.
    const std::string& output() const;
    bool running();
    void kill();
    // Asks the program to end (SIGTERM), so that it can clean up after
    // itself, and kills it when it has not ended in time.
    void terminate(double timeoutSeconds);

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
