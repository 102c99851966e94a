#ifndef ENGINE_IOUTILITY_H
#define ENGINE_IOUTILITY_H

#include <string>  // paths and lines
#include <vector>  // the lines of a text file

#include "engine/Image.h"  // decoded images

// Image decoding and the small text-file operations every data reader uses.
// Paths may name folders with a backslash; they open as written.
class IoUtility {
public:
    // Starts the image library and makes every later image bottom row first.
    void init();

    // Decodes an image file into 8 bits per channel: grey, grey and alpha,
    // RGB or RGBA. Palette images become RGB (RGBA when the palette has
    // alpha), blue-first ones red-first, and 16-bit samples keep their high
    // byte. Null (and no log line) when it cannot be read (loadFault says
    // why). The caller owns the record and releases it with freeImage.
    Image* loadImage(std::string path);
    void freeImage(Image* image);

    // The path of a file that a data file or a setting names inside one of
    // data/'s folders: folder + name. A name that would leave the folder
    // (an absolute name, or one whose ".." climbs above it; backslashes
    // count as folder separators) is refused with one log line, and the
    // result is empty text.
    std::string dataPath(const std::string& folder, const std::string& name);
    // Whether name, taken relative to a folder, stays inside it.
    static bool staysInsideFolder(const std::string& name);

    // The file cut at every line feed (a carriage return before it belongs to
    // the line end). The piece after the last line feed is the last entry,
    // so "a\n" gives {"a", ""} and an empty file {""}. A UTF-8 byte-order
    // mark at the start (Windows editors write one) is no part of the first
    // line. A file that cannot be opened, or a folder in its place, gives an
    // empty list and one log line naming the cause.
    std::vector<std::string> readLines(std::string path);

    // Why the file at path cannot be read, for the log: "it is a folder",
    // the system's word for a failed open ("No such file or directory",
    // "Too many levels of symbolic links", "Permission denied"), or "it is
    // not a regular file" (a device, a pipe once a writer has opened it);
    // empty text for a regular file that opens.
    static std::string whyUnreadable(const std::string& path);
    // Why the file at path did not load, for the log: whyUnreadable, or for
    // a file that reads, what its reader found wrong (readerFault).
    static std::string loadFault(const std::string& path, const std::string& readerFault);

    // Appends text and a line end, creating the file. False when the file
    // cannot be opened or written whole (errno tells why); nothing is logged.
    bool appendLine(std::string path, std::string text);
    // Empties the file, creating it when missing; false when it cannot.
    bool clearFile(std::string path);

    // readLines over text already in memory, byte-order mark included.
    static std::vector<std::string> splitLines(const std::string& content);
};

#endif
