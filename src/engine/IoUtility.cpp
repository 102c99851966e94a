#include "engine/IoUtility.h"

#include <IL/il.h>      // DevIL image decoding
#include <fcntl.h>     // open: why a file cannot be read
#include <sys/stat.h>  // fstat: a folder in a file's place
#include <unistd.h>    // close

#include <cerrno>   // the cause of a failed open
#include <cstdio>   // FILE, fopen, fread
#include <cstring>  // strerror

#include "engine/Engine.h"         // the logger
#include "engine/StringUtility.h"  // the folders of a name
#include "platform/FilePath.h"     // backslash folder names

namespace {

// The settings are read before logging is on; their absence is not news.
const char kSettingsPath[] = "data/settings.ini";
// What Windows editors put before the first line of a UTF-8 text.
const char kByteOrderMark[] = "\xEF\xBB\xBF";

// The layout the bound image keeps at 8 bits per channel: its own, except
// that palette images become the colours of their palette (with its alpha)
// and blue-first images red-first, so that readers meet only grey, grey
// and alpha, RGB and RGBA.
ILenum eightBitLayout() {
    const ILint format = ilGetInteger(IL_IMAGE_FORMAT);
    switch (format) {
        case IL_COLOUR_INDEX: {
            const ILint palette = ilGetInteger(IL_PALETTE_TYPE);
            return palette == IL_PAL_RGBA32 || palette == IL_PAL_BGRA32 ? IL_RGBA : IL_RGB;
        }
        case IL_BGR:
            return IL_RGB;
        case IL_BGRA:
            return IL_RGBA;
        default:
            return static_cast<ILenum>(format);
    }
}

// Brings the bound image to 8 bits per channel in that layout; false when
// the library cannot convert it.
bool convertBoundImage() {
    const ILenum layout = eightBitLayout();
    if (ilGetInteger(IL_IMAGE_FORMAT) == static_cast<ILint>(layout) &&
        ilGetInteger(IL_IMAGE_TYPE) == IL_UNSIGNED_BYTE) {
        return true;
    }
    return ilConvertImage(layout, IL_UNSIGNED_BYTE) == IL_TRUE;
}

}  // namespace

void IoUtility::init() {
    ilInit();
    if (ilGetError() != IL_NO_ERROR) {
        return;
    }
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_LOWER_LEFT);
}

Image* IoUtility::loadImage(std::string path) {
    if (!whyUnreadable(path).empty()) {
        return nullptr;
    }
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    const std::string nativePath = platform::nativePath(path);
    if (!ilLoadImage(nativePath.c_str()) || !convertBoundImage()) {
        ilDeleteImages(1, &name);
        return nullptr;
    }
    Image* image = new Image;
    image->imageName = name;
    image->bytesPerPixel = ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
    image->width = ilGetInteger(IL_IMAGE_WIDTH);
    image->height = ilGetInteger(IL_IMAGE_HEIGHT);
    image->format = ilGetInteger(IL_IMAGE_FORMAT);
    image->data = ilGetData();
    return image;
}

void IoUtility::freeImage(Image* image) {
    ilDeleteImages(1, &image->imageName);
    delete image;
}

std::string IoUtility::dataPath(const std::string& folder, const std::string& name) {
    if (!staysInsideFolder(name)) {
        engine.logger.logMessage("... Refused the name %s: it leaves %s", name.c_str(),
                                 folder.c_str());
        return std::string();
    }
    return folder + name;
}

bool IoUtility::staysInsideFolder(const std::string& name) {
    const std::string path = platform::nativePath(name);
    if (!path.empty() && path[0] == '/') {
        return false;
    }
    std::vector<std::string> steps;
    StringUtility::split(path, steps, "/");
    int depth = 0;
    for (const std::string& step : steps) {
        if (step == "..") {
            if (--depth < 0) {
                return false;
            }
        } else if (step != ".") {
            ++depth;
        }
    }
    return true;
}

std::vector<std::string> IoUtility::readLines(std::string path) {
    const std::string nativePath = platform::nativePath(path);
    const std::string cause = whyUnreadable(nativePath);
    FILE* file = cause.empty() ? std::fopen(nativePath.c_str(), "rb") : nullptr;
    if (file == nullptr) {
        if (path != kSettingsPath) {
            engine.logger.logMessage("Could not open file: %s (%s)", path.c_str(),
                                     cause.empty() ? std::strerror(errno) : cause.c_str());
        }
        return {};
    }
    std::string content;
    char chunk[65536];
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        content.append(chunk, count);
    }
    std::fclose(file);
    return splitLines(content);
}

std::string IoUtility::whyUnreadable(const std::string& path) {
    // A pipe in a file's place holds this open until something writes to it.
    const int descriptor = ::open(platform::nativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::strerror(errno);
    }
    // A folder opens for reading and would read as an empty file.
    struct stat status {};
    const bool known = fstat(descriptor, &status) == 0;
    close(descriptor);
    if (known && S_ISDIR(status.st_mode)) {
        return "it is a folder";
    }
    if (!known || !S_ISREG(status.st_mode)) {
        return "it is not a regular file";
    }
    return std::string();
}

std::string IoUtility::loadFault(const std::string& path, const std::string& readerFault) {
    const std::string cause = whyUnreadable(path);
    return cause.empty() ? readerFault : cause;
}

std::vector<std::string> IoUtility::splitLines(const std::string& content) {
    std::vector<std::string> lines;
    const size_t markLength = sizeof kByteOrderMark - 1;
    size_t start = content.compare(0, markLength, kByteOrderMark) == 0 ? markLength : 0;
    for (;;) {
        const size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(content.substr(start));
            return lines;
        }
        size_t lineEnd = end;
        if (lineEnd > start && content[lineEnd - 1] == '\r') {
            --lineEnd;
        }
        lines.push_back(content.substr(start, lineEnd - start));
        start = end + 1;
    }
}

bool IoUtility::appendLine(std::string path, std::string text) {
    FILE* file = std::fopen(platform::nativePath(path).c_str(), "a");
    if (file == nullptr) {
        return false;
    }
    // A full disk shows only when the bytes leave the stream's buffer.
    const bool written = std::fputs(text.c_str(), file) != EOF && std::fputc('\n', file) != EOF &&
                         std::fflush(file) == 0;
    return std::fclose(file) == 0 && written;
}

bool IoUtility::clearFile(std::string path) {
    FILE* file = std::fopen(platform::nativePath(path).c_str(), "w");
    return file != nullptr && std::fclose(file) == 0;
}
