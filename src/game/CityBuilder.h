#ifndef GAME_CITYBUILDER_H
#define GAME_CITYBUILDER_H

#include <cstdint>     // pixel bytes
#include <functional>  // where the pieces go
#include <map>         // joining pieces already looked up
#include <string>      // model names and physics kinds
#include <utility>     // colour pairs
#include <vector>      // the legend entry of every pixel

#include "engine/Image.h"   // the two maps
#include "engine/Matrix.h"  // placements

class Color;
class Connector;
class MapManager;

// Turns the painted city map into pieces: every pixel is a cell, its grey
// in the height image its ground. Interior cells get the model of their
// colour, turned to fit their neighbours (walls along the wall, houses to
// the street); cells beside water get a shore piece; neighbouring cells get
// the joining piece of their two colours at the lower of their grounds.
// Model groups are expanded into their items. The builder only decides
// what goes where: each piece is handed to the place function, in the
// order of the rows from the bottom, the cells left to right, and within a
// cell shore, cell and joining pieces.
class CityBuilder {
public:
    // Receives one piece: model name, world matrix, physics kind.
    using PlaceFunction =
        std::function<void(const std::string&, const Matrix&, const std::string&)>;

    // The ground and water levels, in world units.
    struct Levels {
        float mapWidth;     // world extent of the map along x and -z
        float whiteHeight;  // world height of the height byte 255
        float waterHeight;  // water cells and shore pieces stand at it
    };

    CityBuilder(const MapManager& legend, PlaceFunction place);

    // Builds the city from a map of four bytes per pixel (red, green, blue,
    // alpha) and a height image of one byte per pixel, both bottom row
    // first. A missing image or one of another pixel size is logged (under
    // the given file names) and nothing is built; images of different sizes
    // are logged and only the cells inside both are built. Returns the
    // number of pieces placed.
    int build(const Image* city, const Image* heights, const Levels& levels,
              const std::string& cityFile, const std::string& heightFile);

private:
    // Places the model (or each item of a model group) at the point, turned
    // about y by angle degrees. Group items keep their own physics kind
    // unless physics is "NONE".
    void place(const std::string& model, float x, float y, float z, float angle,
               const std::string& physics);
    // The colours of opaque interior cells that the legend does not give,
    // with the number of their cells: one log line for each of the five of
    // most cells, and one for all the others together.
    void reportColorsOutsideTheLegend(const std::string& cityFile) const;
    void buildCell(int row, int column);
    void placeShore(int row, int column);
    void placeJoins(int row, int column);
    // The angle of a wall or house cell from its neighbours, 0 otherwise.
    float cellAngle(int row, int column, const Color& color) const;
    const Color& colorAt(int row, int column) const;
    const Connector& connectorBetween(int row, int column, int otherRow, int otherColumn);
    const uint8_t* pixel(int row, int column) const;
    uint8_t alphaAt(int row, int column) const;
    float groundAt(int row, int column) const;
    uint8_t heightByteAt(int row, int column) const;

    const MapManager& legend;
    PlaceFunction placeFunction;

    // The map being built: the images, the part inside both, cell size.
    const Image* cityImage = nullptr;
    const Image* heightImage = nullptr;
    int width = 0;
    int height = 0;
    float cellSize = 0.0f;
    Levels levels{};
    int pieces = 0;
    // The legend entry of each pixel, row by row, looked up once.
    std::vector<const Color*> pixelColors;
    std::map<std::pair<const Color*, const Color*>, const Connector*> connectorCache;
};

#endif
