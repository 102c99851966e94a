#ifndef PLATFORM_MAPPEDFILE_H
#define PLATFORM_MAPPEDFILE_H

#include <cstddef>  // size_t
#include <string>   // the path

namespace platform {

// A whole file mapped read-only into memory for the time of one read: the
// bytes come straight from the page cache, without a copy into a buffer of
// fresh pages. A reader that reads from front to back may give the pages
// it has passed back as it goes, so that a large file does not stay in
// memory whole. The file must not shrink while it is mapped; the game's data
// files do not change while it runs.
class MappedFile {
public:
    // How the file is to be read: whole, its pages brought in at once, or
    // once from front to back, its pages brought in as they are reached and
    // given back after (releaseBefore).
    enum class Reading { Whole, FrontToBack };

    explicit MappedFile(const std::string& path, Reading reading = Reading::Whole);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False when the path names no regular file that can be read.
    bool isOpen() const;
    // The bytes; an empty file has none.
    const char* getData() const;
    size_t getSize() const;

    // Gives back the memory of the whole pages before offset, for a reader
    // that has passed them: they no longer count in the process's memory,
    // and read again from the page cache if they are touched after all.
    void releaseBefore(size_t offset);
    // Gives back the memory of the whole pages between begin and end, for
    // readers that finish with parts of the file in any order, on any
    // thread. Returns where the pages given back end: the begin of a next
    // range that leaves no page out.
    size_t releaseBetween(size_t begin, size_t end) const;

private:
    void* mapping = nullptr;
    size_t size = 0;
    size_t released = 0;
    bool open = false;
};

}  // namespace platform

#endif
