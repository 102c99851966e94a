/*
 * Gives each test its own temporary folder with a data subfolder inside. The destructor removes
 * the folder and everything in it. ScopedWorkingDir switches the process's working folder and
 * switches it back on destruction. The file helpers resolve paths against the temporary folder.
 */
#include "TempDataDir.h"

#include <filesystem>  // temporary folders
#include <fstream>     // file contents
#include <random>      // unique folder names
#include <sstream>     // reading whole files

namespace fs = std::filesystem;

TempDataDir::TempDataDir() {
    std::random_device random;
    // Random names are tried until create_directory reports that it made a new folder. It returns
    // false when the name is taken, so a name another test holds is skipped.
    for (;;) {
        const fs::path candidate =
            fs::temp_directory_path() / ("rollcity-test-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            root = candidate.string();
            break;
        }
    }
    fs::create_directory(fs::path(root) / "data");
}

TempDataDir::~TempDataDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

const std::string& TempDataDir::path() const {
    return root;
}

void TempDataDir::writeFile(const std::string& relativePath, const std::string& content) const {
    const fs::path file = fs::path(root) / relativePath;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << content;
}

std::string TempDataDir::readFile(const std::string& relativePath) const {
    std::ifstream in(fs::path(root) / relativePath, std::ios::binary);
    std::ostringstream content;
    // A file that failed to open yields no characters, so the result is an empty string.
    content << in.rdbuf();
    return content.str();
}

bool TempDataDir::exists(const std::string& relativePath) const {
    return fs::exists(fs::path(root) / relativePath);
}

// previous is taken in the initialiser list, before the working folder changes.
ScopedWorkingDir::ScopedWorkingDir(const std::string& folder) : previous(fs::current_path()) {
    fs::current_path(folder);
}

ScopedWorkingDir::~ScopedWorkingDir() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing if the previous folder is gone.
    fs::current_path(previous, ignored);
}
