/*
 * Reads a file from the source checkout's data folder whole, as raw bytes, so tests can check
 * shipped content.
 */
#include "ShippedData.h"

#include <fstream>   // the file
#include <iterator>  // reading it whole

std::string readShipped(const std::string& relativePath) {
    std::ifstream in(std::string(ROLLCITY_SOURCE_DIR) + "/data/" + relativePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
