#ifndef PLATFORM_FILEPATH_H
#define PLATFORM_FILEPATH_H

#include <string>  // std::string

namespace platform {

// The data files name sub-folders with a backslash ("states\pause.png"), as
// on the system they were written for. Every opener passes its path through
// here so that such names open as written; the names themselves stay as
// they are everywhere else (map keys, log lines).
std::string nativePath(std::string path);

}  // namespace platform

#endif
