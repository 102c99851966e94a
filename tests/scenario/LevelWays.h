#ifndef TESTS_LEVELWAYS_H
#define TESTS_LEVELWAYS_H

#include "ClumsyPlayer.h"  // the kind of knowledge

// What a player knows of the way round the shipped level, as a person
// finds it by looking: into and out of the walled garden through its
// gateway, round its walls and round the open gate's leaf, and out of its
// goal by the mouth. Everywhere else the way leads straight on.
class LevelWays {
public:
    static ClumsyPlayer::Way garden();
};

#endif
