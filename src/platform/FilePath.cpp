/*
 * Replaces each backslash in the path with a forward slash and leaves every other character as it
 * is.
 */
#include "platform/FilePath.h"

#include <algorithm>  // std::replace

namespace platform {

std::string nativePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace platform
