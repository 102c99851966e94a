/*
 * Runs a program as a child with its standard output and error on one pipe, and collects what it
 * writes. The constructor forks and execs. drain moves whatever is readable into collected.
 * waitForOutput and waitForExit poll the pipe in 50 ms steps until the text appears, the child
 * ends, or kHangSeconds pass. running reaps the child without blocking and remembers that it
 * ended, so status keeps the exit that waitForExit reads.
 */
#include "ChildProcess.h"

#include <fcntl.h>     // O_NONBLOCK
#include <poll.h>      // waiting for output
#include <signal.h>    // SIGKILL
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // fork, exec, pipes

#include <chrono>  // the hang's bound

#include "Waiting.h"  // how long a hang takes

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::string& workingDir) {
    int fds[2];
    // If the pipe fails, pid and outputFd stay -1, so running reports false and nothing is ever
    // collected.
    if (pipe(fds) != 0) {
        return;
    }
    pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        // execv returns only when it fails, so exit code 126 marks a bad working folder and 127 a
        // program that could not be started.
        if (chdir(workingDir.c_str()) != 0) {
            _exit(126);
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    outputFd = fds[0];
    // Non-blocking, so drain's read loop stops with an error once the pipe is empty instead of
    // waiting for more.
    fcntl(outputFd, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
    kill();
    if (outputFd >= 0) {
        close(outputFd);
    }
}

bool ChildProcess::drain(int waitMilliseconds) {
    pollfd request{outputFd, POLLIN, 0};
    if (poll(&request, 1, waitMilliseconds) <= 0) {
        return false;
    }
    bool received = false;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(outputFd, buffer, sizeof buffer)) > 0) {
        collected.append(buffer, static_cast<size_t>(count));
        received = true;
    }
    return received;
}

bool ChildProcess::waitForOutput(const std::string& text) {
    const Clock::time_point start = Clock::now();
    while (collected.find(text) == std::string::npos) {
        if (secondsSince(start) > kHangSeconds) {
            return false;
        }
        // Output can still sit in the pipe after the child has ended, so one last drain runs
        // before the final check.
        if (!drain(50) && !running()) {
            drain(0);
            return collected.find(text) != std::string::npos;
        }
    }
    return true;
}

bool ChildProcess::waitForExit(int& exitCode) {
    const Clock::time_point start = Clock::now();
    while (running()) {
        if (secondsSince(start) > kHangSeconds) {
            return false;
        }
        drain(50);
    }
    drain(0);
    // A child that ended by itself reports its own code; one killed by signal 9 reports 128 + 9 =
    // 137.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

const std::string& ChildProcess::output() const {
    return collected;
}

bool ChildProcess::running() {
    if (pid <= 0 || exited) {
        return false;
    }
    if (waitpid(pid, &status, WNOHANG) == pid) {
        exited = true;
    }
    return !exited;
}

void ChildProcess::kill() {
    if (running()) {
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        exited = true;
    }
}
