#ifndef GAME_COLOR_H
#define GAME_COLOR_H

#include <string>  // the legend's texts

// One entry of the city map's legend: what a cell of one colour is and
// what stands on it.
class Color {
public:
    // All four texts empty.
    Color();

    // Names the colour in the pair keys of the joining pieces.
    std::string name;
    // "WATER", "WALL", "HOUSE" and "STREET" have rules of their own in the
    // city builder; any other word is a plain cell.
    std::string kind;
    // A model or model group placed on the cell; "none" places nothing.
    std::string model;
    // The physics kind of the placed model ("NONE" for no actor).
    std::string physics;
};

#endif
