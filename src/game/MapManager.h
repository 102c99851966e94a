#ifndef GAME_MAPMANAGER_H
#define GAME_MAPMANAGER_H

#include <cstdint>  // colour components
#include <map>      // the two tables
#include <memory>   // owned records
#include <string>   // keys and file names
#include <vector>   // the lines of the legend file

// Declared only: the content generator's pictures have a Color of their
// own, and tests include both.
class Color;
class Connector;

// The legend of the city map: which colour stands for which kind of cell
// and model, and which pieces join neighbouring cells. Read once before the
// city is built and dropped after it.
class MapManager {
public:
    // Colour key "r,g,b" (decimal, no blanks) to its entry.
    std::map<std::string, std::unique_ptr<Color>> colors;
    // Pair key (the two colour names, the smaller first, joined) to its
    // joining piece.
    std::map<std::string, std::unique_ptr<Connector>> connectors;

    MapManager();
    ~MapManager();

    // Logs "Initiating Map Manager" and reads the legend file (readLines).
    void load(std::string fileName);
    // The tab-separated lines of a legend file. Under the line "[COLORS]" a
    // row is kind, name, colour key, model, physics; under "[CONNECTORS]"
    // it is name, name, model, diagonal model, physics. Other sections,
    // rows before the first section, comment ("#") and empty lines are
    // skipped; a later row replaces an earlier one of the same key; a row
    // with fewer than five columns is logged and skipped. A colour that no
    // pixel can have (not "r,g,b" as colorKey writes it), a colour given
    // twice, and a legend without a colour a pixel can have (an empty or
    // missing file) are logged, one line each.
    void readLines(const std::string& fileName, const std::vector<std::string>& lines);

    // The entry of the colour, or a shared fallback (name "-", kind and
    // model "none", physics empty) that is not added to the table.
    const Color& getColor(uint8_t red, uint8_t green, uint8_t blue) const;
    // The piece joining two colours, in either order, or a shared fallback
    // (both models "none", physics empty). A colour without an entry joins
    // under the fallback name "-".
    const Connector& getConnector(uint8_t red1, uint8_t green1, uint8_t blue1, uint8_t red2,
                                  uint8_t green2, uint8_t blue2) const;
    // Drops both tables and their records.
    void clear();

    // The one entry of every colour the legend does not give.
    static const Color& fallbackColor();

    // "r,g,b" as the legend file writes a colour.
    static std::string colorKey(int red, int green, int blue);
    // The two names, the byte-wise smaller first, without a separator.
    static std::string pairKey(const std::string& first, const std::string& second);

private:
    // Stores a "[COLORS]" row; colorLines holds the line of each key's row.
    void readColorRow(const std::string& fileName, int lineNumber,
                      const std::vector<std::string>& columns,
                      std::map<std::string, int>& colorLines);
};

#endif
