#ifndef ENGINE_ALPHAMODELBUFFERITEM_H
#define ENGINE_ALPHAMODELBUFFERITEM_H

#include "engine/Matrix.h"  // the world matrix

class Model;  // drawn, not owned

// One queued instance of a transparent model. The transparent queue keeps
// them ordered by distance, farthest first.
class AlphaModelBufferItem {
public:
    float distance = 0.0f;  // as the caller gave it: the distance from the camera eye
    Model* model = nullptr;
    Matrix transform;
};

#endif
