#ifndef GAME_MAPMANAGER_H
#define GAME_MAPMANAGER_H

#include <string>  // file names

// The legend of the city map: which colour stands for which kind of cell
// and model, and which pieces join neighbouring cells. Read once before the
// city is built and dropped after it.
class MapManager {
public:
    // Reads the legend file.
    void load(std::string fileName);
    // Drops both tables.
    void clear();
};

#endif
