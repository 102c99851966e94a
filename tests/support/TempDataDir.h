#ifndef TESTS_TEMPDATADIR_H
#define TESTS_TEMPDATADIR_H

#include <string>  // paths and contents

// A fresh working folder with a "data/" folder inside, removed again at the
// end of the test. Files are written relative to the working folder.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    // The working folder (the parent of "data/").
    const std::string& path() const;
    // Writes content to path()/relativePath, creating folders on the way.
    void writeFile(const std::string& relativePath, const std::string& content) const;
    // The content of path()/relativePath; empty when it does not exist.
    std::string readFile(const std::string& relativePath) const;
    bool exists(const std::string& relativePath) const;

private:
    std::string root;
};

// Changes the process's working folder for the lifetime of the object, so
// that in-process code reading "data/..." sees a test folder.
class ScopedWorkingDir {
public:
    explicit ScopedWorkingDir(const std::string& folder);
    ~ScopedWorkingDir();
    ScopedWorkingDir(const ScopedWorkingDir&) = delete;
    ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

private:
    std::string previous;
};

#endif
