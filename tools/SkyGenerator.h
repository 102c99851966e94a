#ifndef TOOLS_SKYGENERATOR_H
#define TOOLS_SKYGENERATOR_H

#include <string>  // file names and bytes
#include <vector>  // the list of files

#include "Bitmap.h"            // the pictures
#include "fbx/FbxSceneMesh.h"  // the dome

// The sky: the day and the night dome as FBX scenes (the day dome binary
// FBX 7.4, the night dome ASCII FBX 6.1, so that the game reads both kinds
// of FBX file), their textures, the sun and the moon with alpha, and two
// glare images in BMP.
class SkyGenerator {
public:
    static constexpr float kDomeRadius = 20.0f;
    // The dome's rim lies this far below the viewer, so that no gap shows
    // between the horizon and the far ground.
    static constexpr float kDomeDrop = 2.0f;

    // The files, relative to the data folder ("models/skydome_day.fbx").
    static std::vector<std::string> files();
    // The bytes of one of them; empty for a name it does not make.
    static std::string make(const std::string& file);

    // An inward-facing hemisphere of kDomeRadius around (0, -kDomeDrop, 0),
    // its triangles counter-clockwise seen from inside, normals towards the
    // centre. Texture coordinates look down on the dome: the zenith at the
    // middle of the texture, the rim on the circle inscribed in it, and the
    // distance from the middle even in the angle from the zenith, so that
    // the sky near the horizon is not stretched.
    static FbxSceneMesh dome(const std::string& textureFile);

    // The dome textures in that top view: a blue gradient with soft clouds,
    // and a dark gradient with stars.
    static Bitmap daySky();
    static Bitmap nightSky();
    // Square pictures with alpha, transparent at their edges.
    static Bitmap sun();
    static Bitmap moon();
    // A round glow, and a glow with rays, on black.
    static Bitmap shine();
    static Bitmap shineRays();
};

#endif
