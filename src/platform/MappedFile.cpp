#include "platform/MappedFile.h"

#include <fcntl.h>     // open
#include <sys/mman.h>  // mmap, munmap
#include <sys/stat.h>  // fstat
#include <unistd.h>    // close

namespace platform {

MappedFile::MappedFile(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    struct stat status;
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        const size_t length = static_cast<size_t>(status.st_size);
        void* bytes = length > 0 ? mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE,
                                        descriptor, 0)
                                 : nullptr;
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
    return mapping != nullptr ? static_cast<const char*>(mapping) : "";
}

size_t MappedFile::getSize() const {
    return size;
}

}  // namespace platform
