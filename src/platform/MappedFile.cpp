/*
 * Maps a whole regular file read-only and private, and gives the memory of pages that readers have
 * passed back with madvise without unmapping. The constructor closes the descriptor once the
 * mapping is made, which leaves the mapping valid. An empty file counts as open, with no mapping
 * and size 0.
 */
#include "platform/MappedFile.h"

#include <fcntl.h>     // open
#include <sys/mman.h>  // mmap, munmap, madvise
#include <sys/stat.h>  // fstat
#include <unistd.h>    // close, sysconf

#include <algorithm>  // std::min

namespace platform {

namespace {

size_t pageSize() {
    static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

}  // namespace

MappedFile::MappedFile(const std::string& path, Reading reading) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    struct stat status;
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        const size_t length = static_cast<size_t>(status.st_size);
        // Whole prefaults every page at mmap time; FrontToBack leaves pages to fault in and hints
        // sequential access instead.
        const int populate = reading == Reading::Whole ? MAP_POPULATE : 0;
        void* bytes = length > 0
                          ? mmap(nullptr, length, PROT_READ, MAP_PRIVATE | populate, descriptor, 0)
                          : nullptr;
        if (bytes != nullptr && bytes != MAP_FAILED && reading == Reading::FrontToBack) {
            madvise(bytes, length, MADV_SEQUENTIAL);
        }
        // Also true for an empty file, since bytes is then null rather than MAP_FAILED.
        if (bytes != MAP_FAILED) {
            mapping = bytes;
            size = length;
            open = true;
        }
    }
    close(descriptor);
}

MappedFile::~MappedFile() {
    if (mapping != nullptr) {
        munmap(mapping, size);
    }
}

bool MappedFile::isOpen() const {
    return open;
}

const char* MappedFile::getData() const {
    // Gives a non-null pointer to an empty string when there is no mapping.
    return mapping != nullptr ? static_cast<const char*>(mapping) : "";
}

size_t MappedFile::getSize() const {
    return size;
}

void MappedFile::releaseBefore(size_t offset) {
    // Rounds down to a whole page. Example with 4096-byte pages: offset 10000 gives 8192.
    const size_t end = std::min(offset, size) / pageSize() * pageSize();
    // released only grows, so a call at or behind an earlier one does nothing.
    if (mapping == nullptr || end <= released) {
        return;
    }
    madvise(static_cast<char*>(mapping) + released, end - released, MADV_DONTNEED);
    released = end;
}

size_t MappedFile::releaseBetween(size_t begin, size_t end) const {
    // Rounds begin up and end down, so a partly read page at either edge is never given back.
    // Example with 4096-byte pages: begin 5000 and end 13000 give first 8192 and last 12288, and
    // the call returns 12288.
    const size_t first = (begin + pageSize() - 1) / pageSize() * pageSize();
    const size_t last = std::min(end, size) / pageSize() * pageSize();
    if (mapping == nullptr || last <= first) {
        // When no whole page fits, the unchanged begin is returned, so the next range starts where
        // this one did.
        return begin;
    }
    madvise(static_cast<char*>(mapping) + first, last - first, MADV_DONTNEED);
    return last;
}

}  // namespace platform
