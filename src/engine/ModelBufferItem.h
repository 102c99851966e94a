#ifndef ENGINE_MODELBUFFERITEM_H
#define ENGINE_MODELBUFFERITEM_H

#include <vector>  // the queued instances

#include "engine/Matrix.h"  // world matrices

class Model;  // drawn, not owned

// The render queue's entry of one registered model: the world matrices of
// its opaque instances queued in this pass, in the order they were added.
class ModelBufferItem {
public:
    Model* model = nullptr;
    std::vector<Matrix> instances;
};

#endif
