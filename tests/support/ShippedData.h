#ifndef TESTS_SHIPPEDDATA_H
#define TESTS_SHIPPEDDATA_H

#include <string>  // paths and contents

// The bytes of a file of the checkout's data/ folder, the one the game
// ships (relativePath inside data/, as "shaders/model.shader"); empty when
// it does not exist.
std::string readShipped(const std::string& relativePath);

#endif
