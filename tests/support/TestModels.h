#ifndef TESTS_TESTMODELS_H
#define TESTS_TESTMODELS_H

#include <string>  // file contents

#include "engine/GeometryBuffer.h"  // the part
#include "engine/Matrix.h"          // placements
#include "engine/Vector3.h"         // points of the world

// A box centred on the origin with the given half sizes: six outward faces
// of two triangles each, every face mapped onto the whole texture.
GeometryBuffer boxPart(float halfX, float halfY, float halfZ);

// A model file in the binary model format holding one box part.
std::string boxModelFile(float halfX, float halfY, float halfZ);

// The world matrix that places a model at p, unturned.
Matrix placedAt(const Vector3& p);

#endif
