#ifndef TESTS_BLANKSKY_H
#define TESTS_BLANKSKY_H

#include "engine/Model.h"    // the domes without parts
#include "engine/Texture.h"  // the black sun and moon
#include "game/Skybox.h"     // the sky put aside

// A sky that shows nothing, in the game for the lifetime of the object:
// domes without parts and a black sun and moon, so that a stage that draws
// the sky behind its scene shows the test's scene alone. Needs the GL
// context; the game's sky as it was comes back at the end.
class BlankSky {
public:
    BlankSky();
    ~BlankSky();
    BlankSky(const BlankSky&) = delete;
    BlankSky& operator=(const BlankSky&) = delete;

private:
    Skybox previous;
    Model noDome;
    Texture black;
};

#endif
