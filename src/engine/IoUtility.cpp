#include "engine/IoUtility.h"

#include <IL/il.h>  // DevIL image decoding

#include <cstdio>   // FILE, fopen, fread

#include "engine/Engine.h"      // the logger
#include "platform/FilePath.h"  // backslash folder names

namespace {

// The settings are read before logging is on; their absence is not news.
const char kSettingsPath[] = "data/settings.ini";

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
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    const std::string nativePath = platform::nativePath(path);
    if (!ilLoadImage(nativePath.c_str())) {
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

std::vector<std::string> IoUtility::readLines(std::string path) {
    FILE* file = std::fopen(platform::nativePath(path).c_str(), "rb");
    if (file == nullptr) {
        if (path != kSettingsPath) {
            engine.logger.logMessage("Could not open file: %s", path.c_str());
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

std::vector<std::string> IoUtility::splitLines(const std::string& content) {
    std::vector<std::string> lines;
    size_t start = 0;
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

void IoUtility::appendLine(std::string path, std::string text) {
    FILE* file = std::fopen(platform::nativePath(path).c_str(), "a");
    if (file == nullptr) {
        return;
    }
    std::fputs(text.c_str(), file);
    std::fputc('\n', file);
    std::fflush(file);
    std::fclose(file);
}

void IoUtility::clearFile(std::string path) {
    FILE* file = std::fopen(platform::nativePath(path).c_str(), "w");
    if (file != nullptr) {
        std::fclose(file);
    }
}
