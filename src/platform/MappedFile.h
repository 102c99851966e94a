#ifndef PLATFORM_MAPPEDFILE_H
#define PLATFORM_MAPPEDFILE_H

#include <cstddef>  // size_t
#include <string>   // the path

namespace platform {

// A whole file mapped read-only into memory for the time of one read: the
// bytes come straight from the page cache, without a copy into a buffer of
// fresh pages. The file must not shrink while it is mapped; the game's data
// files do not change while it runs.
class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False when the path names no regular file that can be read.
    bool isOpen() const;
    // The bytes; an empty file has none.
    const char* getData() const;
    size_t getSize() const;

private:
    void* mapping = nullptr;
    size_t size = 0;
    bool open = false;
};

}  // namespace platform

#endif
