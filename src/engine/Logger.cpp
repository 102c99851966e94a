/*
 * Formats printf-style messages and writes each to the log file, the console or both, as the
 * file_logging and console_logging settings stand at that moment. File lines are appended one at a
 * time through the engine's IoUtility with a local time stamp. The first failed write or clear
 * sets fileFailed, which diverts every later message to the console until logSessionStart resets
 * it.
 */
#include "engine/Logger.h"

#include <cerrno>   // why the log file failed
#include <cstdarg>  // va_list
#include <cstdio>   // vsnprintf, stdout
#include <cstring>  // strerror
#include <ctime>    // local time of each line
#include <string>   // the formatted message

#include "engine/Engine.h"  // the settings and the file appender

namespace {

const char kLogFile[] = "data/logfile.txt";
const char kHeaderRow[] = "########################################################";

// The local time formatted with strftime.
std::string localTime(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // 32 bytes are enough for the eight-character formats used here.
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

std::string formatMessage(const char* format, va_list arguments) {
    va_list copy;
    va_copy(copy, arguments);
    // A copy is measured because vsnprintf consumes the va_list it reads; the original is then
    // still usable for the real write.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative length is a formatting error and 0 an empty message; both give empty text.
    if (length <= 0) {
        return std::string();
    }
    std::string message(static_cast<size_t>(length), '\0');
    // The size passed is length + 1 so that the terminator fits; the string keeps exactly length
    // characters.
    std::vsnprintf(&message[0], message.size() + 1, format, arguments);
    return message;
}

void writeToConsole(const std::string& message) {
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

void Logger::logMessage(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string message = formatMessage(format, arguments);
    va_end(arguments);

    if (!fileFailed && engine.settingManager.getBool("file_logging") &&
        !engine.ioUtility.appendLine(kLogFile, localTime("%H:%M:%S") + ": " + message)) {
        turnToConsole();
    }
    // Checked after the file attempt, so the message that failed to reach the file still appears
    // on the console.
    if (fileFailed || engine.settingManager.getBool("console_logging")) {
        writeToConsole(message);
    }
}

void Logger::logSessionStart() {
    fileFailed = false;
    if (engine.settingManager.getBool("file_logging") && !engine.ioUtility.clearFile(kLogFile)) {
        turnToConsole();
    }
    // Both values are taken once so the header shows a single moment; each logMessage stamps its
    // own file time separately.
    const std::string date = localTime("%m/%d/%y");
    const std::string time = localTime("%H:%M:%S");
    logMessage("%s", kHeaderRow);
    logMessage("New Game: %s, %s", date.c_str(), time.c_str());
    logMessage("%s", kHeaderRow);
}

void Logger::turnToConsole() {
    // errno is read first, before the console write can change it.
    const std::string reason = std::strerror(errno);
    fileFailed = true;
    writeToConsole(std::string("Cannot write the log file ") + kLogFile + " (" + reason +
                   "): logging goes on to the console only");
}
