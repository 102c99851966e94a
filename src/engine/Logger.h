#ifndef ENGINE_LOGGER_H
#define ENGINE_LOGGER_H

// Every log line of the system. The console shows the bare message; the file
// "data/logfile.txt" gets "HH:MM:SS: message". The settings console_logging
// and file_logging switch the two outputs and are looked up at every line.
// A log file that cannot be written (a read-only folder, a full disk, a
// folder in its place) is said so in one console line; from then on every
// line goes to the console instead, whatever console_logging says.
class Logger {
public:
    // printf-style. Messages of any length are written whole.
    void logMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Empties the log file (when file logging is on) and writes the run
    // header: a row of "#", "New Game: MM/DD/YY, HH:MM:SS", a row of "#".
    // The file is tried afresh even if it failed before.
    void logSessionStart();

private:
    // Says on the console why the file failed (errno) and turns to it.
    void turnToConsole();

    bool fileFailed = false;
};

#endif
