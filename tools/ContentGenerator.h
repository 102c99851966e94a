#ifndef TOOLS_CONTENTGENERATOR_H
#define TOOLS_CONTENTGENERATOR_H

#include <filesystem>  // paths and file times
#include <functional>  // the makers
#include <string>      // file names and bytes
#include <vector>      // lists of files

// Every binary file of the data folder and how it is made. Files come in
// products (a texture with its normal and specular maps, the state screens,
// one sound, ...) that are made together. Everything is deterministic: the
// same generator gives the same bytes.
class ContentGenerator {
public:
    // dataFolder is where the files go ("data" of the checkout); fontFolder
    // holds the DejaVu fonts of the screens.
    ContentGenerator(std::filesystem::path dataFolder, std::string fontFolder);

    // The files it makes, relative to the data folder ("textures/grass.png").
    std::vector<std::string> files() const;

    // Makes every product of which a file is missing or older than
    // sourcesTime (the newest of the generator and its inputs) and returns
    // the number of files written. A file that cannot be written is named
    // in errors; the other files are still made.
    int update(std::filesystem::file_time_type sourcesTime, std::vector<std::string>& errors) const;

private:
    struct Product {
        std::vector<std::string> files;
        // The bytes of each file, in the order of files.
        std::function<std::vector<std::string>()> make;
    };

    std::vector<Product> products() const;
    bool isStale(const Product& product, std::filesystem::file_time_type sourcesTime) const;

    std::filesystem::path dataFolder;
    std::string fontFolder;
};

#endif
