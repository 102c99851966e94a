#ifndef ENGINE_MODELLISTITEM_H
#define ENGINE_MODELLISTITEM_H

#include <string>  // model name and physics kind

#include "engine/Matrix.h"  // the placement

// One model placed by a model group: what to load, where it stands relative
// to the group's origin, and which physics actor it asks for.
class ModelListItem {
public:
    std::string model;
    Matrix matrix;
    std::string physType;
};

#endif
