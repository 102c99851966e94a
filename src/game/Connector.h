#ifndef GAME_CONNECTOR_H
#define GAME_CONNECTOR_H

#include <string>  // the legend's texts

// The piece that joins two neighbouring cells of given colours.
class Connector {
public:
    // All three texts empty.
    Connector();

    // For neighbours side by side in a row or a column; "none" places
    // nothing.
    std::string model;
    // For diagonal neighbours; "none" places nothing.
    std::string diagonalModel;
    // The physics kind of the joining piece ("NONE" for no actor).
    std::string physics;
};

#endif
