#ifndef ENGINE_LOGGER_H
#define ENGINE_LOGGER_H

// Every log line of the system. The console shows the bare message; the file
// "data/logfile.txt" gets "HH:MM:SS: message". The settings console_logging
// and file_logging switch the two outputs and are looked up at every line.
class Logger {
public:
    // printf-style. Messages of any length are written whole.
    void logMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Empties the log file (when file logging is on) and writes the run
    // header: a row of "#", "New Game: MM/DD/YY, HH:MM:SS", a row of "#".
    void logSessionStart();
};

#endif
