#include "CityModels.h"

#include <algorithm>  // std::max
#include <cmath>      // std::cos, std::sin, std::lround, std::sqrt

#include "CityAtlas.h"               // the one texture and its tiles
#include "ModelRecipes.h"             // the table of model files

namespace {

using Region = CityAtlas::Region;
using Tile = CityAtlas::Tile;

const float kPi = 3.14159265f;
const float kCell = CityModels::kCell;
const float kHalfCell = kCell * 0.5f;
// Half the distance between diagonal neighbours.
const float kHalfDiagonal = kCell * 0.70710678f;
const float kStorey = 3.125f;
// Tiles lie this much above the ground, so that the ground does not show
// through them.
const float kTileLift = 0.04f;

Region region(Tile tile) {
    return CityAtlas::region(tile);
}

// One part on the city atlas, built from quads and triangles that wind
// counter-clockwise seen from outside.
class AtlasPart {
public:
    AtlasPart() { buffer.textureName = "stadt.png"; }

    // The quad from corner along side and up (side x up points outwards),
    // showing the part (s0, t0) to (s1, t1) of the region.
    void quad(const Vector3& corner, const Vector3& side, const Vector3& up, const Region& area,
              float s0 = 0.0f, float t0 = 0.0f, float s1 = 1.0f, float t1 = 1.0f) {
        Vector3 normal = side.cross(up);
        normal.normalize();
        const unsigned int a = vertex(corner, normal, area.u(s0), area.v(t0));
        vertex(corner + side, normal, area.u(s1), area.v(t0));
        vertex(corner + side + up, normal, area.u(s1), area.v(t1));
        vertex(corner + up, normal, area.u(s0), area.v(t1));
        triangles(a, a + 1, a + 2);
        triangles(a, a + 2, a + 3);
    }

    // The quad cut into across x upward pieces, each showing the whole
    // region, for surfaces larger than one tile of the atlas.
    void tiledQuad(const Vector3& corner, const Vector3& side, const Vector3& up,
                   const Region& area, int across, int upward) {
        const Vector3 step = side * (1.0f / across);
        const Vector3 rise = up * (1.0f / upward);
        for (int a = 0; a < across; ++a) {
            for (int b = 0; b < upward; ++b) {
                quad(corner + step * static_cast<float>(a) + rise * static_cast<float>(b), step,
                     rise, area);
            }
        }
    }

    // A triangle showing the region's corner points (s, t) given per point.
    void triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Region& area,
                  const float st[6]) {
        Vector3 normal = (b - a).cross(c - a);
        normal.normalize();
        const unsigned int first = vertex(a, normal, area.u(st[0]), area.v(st[1]));
        vertex(b, normal, area.u(st[2]), area.v(st[3]));
        vertex(c, normal, area.u(st[4]), area.v(st[5]));
        triangles(first, first + 1, first + 2);
    }

    // A box without a bottom; its sides and top show their regions once
    // per tileLength units, at least once.
    void box(const Vector3& minimum, const Vector3& maximum, const Region& sides,
             const Region& top, float tileLength) {
        const Vector3 size = maximum - minimum;
        const auto count = [tileLength](float length) {
            return std::max(1, static_cast<int>(std::lround(length / tileLength)));
        };
        const Vector3 x(size.x, 0, 0);
        const Vector3 y(0, size.y, 0);
        const Vector3 z(0, 0, size.z);
        const Vector3& m = minimum;
        tiledQuad(m + z, x, y, sides, count(size.x), count(size.y));
        tiledQuad(m + x, x * -1.0f, y, sides, count(size.x), count(size.y));
        tiledQuad(m + x + z, z * -1.0f, y, sides, count(size.z), count(size.y));
        tiledQuad(m, z, y, sides, count(size.z), count(size.y));
        tiledQuad(m + y + z, x, z * -1.0f, top, count(size.x), count(size.z));
    }

    // A flat tile at kTileLift over the ground: u across (along x), v along
    // -z, showing the region once per tileLength units.
    void groundTile(float halfX, float halfZ, const Region& area, float tileLength) {
        tiledQuad(Vector3(-halfX, kTileLift, halfZ), Vector3(2 * halfX, 0, 0),
                  Vector3(0, 0, -2 * halfZ), area,
                  std::max(1, static_cast<int>(std::lround(2 * halfX / tileLength))),
                  std::max(1, static_cast<int>(std::lround(2 * halfZ / tileLength))));
    }

    // A prism of sides faces around the vertical line through centre, from
    // its height up by height, with a flat top; the wall region goes
    // tilesAround times around.
    void prism(const Vector3& centre, float radius, float height, int sides, const Region& wall,
               const Region& top, int tilesAround) {
        const Vector3 up(0, height, 0);
        for (int k = 0; k < sides; ++k) {
            const Vector3 a = around(centre, radius, k, sides);
            const Vector3 b = around(centre, radius, k + 1, sides);
            const float s0 = static_cast<float>(k * tilesAround % sides) / sides;
            quad(a, b - a, up, wall, s0, 0.0f, s0 + static_cast<float>(tilesAround) / sides, 1.0f);
            const float st[6] = {0.5f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f};
            triangle(centre + up, a + up, b + up, top, st);
        }
    }

    // A pointed roof of sides faces from its base at centre up by height.
    void cone(const Vector3& centre, float radius, float height, int sides, const Region& area) {
        const Vector3 tip = centre + Vector3(0, height, 0);
        for (int k = 0; k < sides; ++k) {
            const float st[6] = {0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f};
            triangle(around(centre, radius, k, sides), around(centre, radius, k + 1, sides), tip,
                     area, st);
        }
    }

    // Adds another part's triangles, moved by offset.
    void append(const AtlasPart& other, const Vector3& offset) {
        const unsigned int first = static_cast<unsigned int>(buffer.vertexCount);
        const GeometryBuffer& from = other.buffer;
        for (int k = 0; k < from.vertexCount; ++k) {
            buffer.vertices.insert(buffer.vertices.end(),
                                   {from.vertices[3 * k] + offset.x, from.vertices[3 * k + 1] + offset.y,
                                    from.vertices[3 * k + 2] + offset.z});
        }
        buffer.normals.insert(buffer.normals.end(), from.normals.begin(), from.normals.end());
        buffer.texCoords.insert(buffer.texCoords.end(), from.texCoords.begin(), from.texCoords.end());
        for (const unsigned int index : from.indices) {
            buffer.indices.push_back(first + index);
        }
        buffer.vertexCount += from.vertexCount;
        buffer.triangleCount += from.triangleCount;
    }

    const GeometryBuffer& part() const { return buffer; }

    GeometryBuffer buffer;

private:
    // Corner k of a regular polygon of the given sides around centre, half
    // a side turned, so that four sides stand square to the axes.
    static Vector3 around(const Vector3& centre, float radius, int k, int sides) {
        const float angle = 2.0f * kPi * (k + 0.5f) / sides;
        return centre + Vector3(radius * std::cos(angle), 0, -radius * std::sin(angle));
    }

    unsigned int vertex(const Vector3& position, const Vector3& normal, float u, float v) {
        buffer.vertices.insert(buffer.vertices.end(), {position.x, position.y, position.z});
        buffer.normals.insert(buffer.normals.end(), {normal.x, normal.y, normal.z});
        buffer.texCoords.insert(buffer.texCoords.end(), {u, v});
        return static_cast<unsigned int>(buffer.vertexCount++);
    }

    void triangles(unsigned int a, unsigned int b, unsigned int c) {
        buffer.indices.insert(buffer.indices.end(), {a, b, c});
        ++buffer.triangleCount;
    }
};

// A gable roof over the box from (-halfX, height, back) to (halfX, height,
// front), rising by rise; the ridge runs along x, or along z with the gable
// to the front.
void gableRoof(AtlasPart& part, float halfX, float back, float front, float height, float rise,
               bool ridgeAlongZ, Tile roof, Tile gable) {
    const float midZ = (back + front) * 0.5f;
    const float depth = front - back;
    // The gables show a plain strip of their facade tile.
    const float plain[6] = {0.1f, 0.92f, 0.9f, 0.92f, 0.5f, 0.99f};
    if (!ridgeAlongZ) {
        part.quad(Vector3(-halfX, height, front), Vector3(2 * halfX, 0, 0),
                  Vector3(0, rise, midZ - front), region(roof));
        part.quad(Vector3(halfX, height, back), Vector3(-2 * halfX, 0, 0),
                  Vector3(0, rise, midZ - back), region(roof));
        part.triangle(Vector3(-halfX, height, back), Vector3(-halfX, height, front),
                      Vector3(-halfX, height + rise, midZ), region(gable), plain);
        part.triangle(Vector3(halfX, height, front), Vector3(halfX, height, back),
                      Vector3(halfX, height + rise, midZ), region(gable), plain);
        return;
    }
    part.quad(Vector3(halfX, height, front), Vector3(0, 0, -depth), Vector3(-halfX, rise, 0),
              region(roof));
    part.quad(Vector3(-halfX, height, back), Vector3(0, 0, depth), Vector3(halfX, rise, 0),
              region(roof));
    part.triangle(Vector3(-halfX, height, front), Vector3(halfX, height, front),
                  Vector3(0, height + rise, front), region(gable), plain);
    part.triangle(Vector3(halfX, height, back), Vector3(-halfX, height, back),
                  Vector3(0, height + rise, back), region(gable), plain);
}

// Four walls of a box from (-halfX, 0, back) to (halfX, height, front):
// each face shows its tile for every two storeys, the front its front tile
// at the bottom.
void facadeWalls(AtlasPart& part, float halfX, float back, float front, int storeys, Tile frontTile,
                 Tile sideTile) {
    const float width = 2 * halfX;
    const float depth = front - back;
    struct Face {
        Vector3 corner;
        Vector3 side;
        bool isFront;
    };
    const Face faces[] = {
        {Vector3(-halfX, 0, front), Vector3(width, 0, 0), true},
        {Vector3(halfX, 0, back), Vector3(-width, 0, 0), false},
        {Vector3(-halfX, 0, back), Vector3(0, 0, depth), false},
        {Vector3(halfX, 0, front), Vector3(0, 0, -depth), false},
    };
    for (const Face& face : faces) {
        for (int storey = 0; storey < storeys; storey += 2) {
            const int high = std::min(2, storeys - storey);
            const Tile tile = face.isFront && storey == 0 ? frontTile : sideTile;
            part.quad(face.corner + Vector3(0, storey * kStorey, 0), face.side,
                      Vector3(0, high * kStorey, 0), region(tile), 0.0f, 0.0f, 1.0f, high * 0.5f);
        }
    }
}

struct HouseStyle {
    Tile front;
    Tile side;
    Tile roof;
    int storeys;
    bool gableToStreet;
};

const HouseStyle kHouseStyles[] = {
    {Tile::FrontCream, Tile::SideCream, Tile::RoofRed, 2, false},
    {Tile::FrontOchre, Tile::SideOchre, Tile::RoofRed, 3, true},
    {Tile::FrontRose, Tile::SideRose, Tile::RoofSlate, 2, true},
    {Tile::FrontBrick, Tile::SideBrick, Tile::RoofSlate, 3, false},
    {Tile::FrontCream, Tile::SideCream, Tile::RoofSlate, 3, true},
    {Tile::FrontOchre, Tile::SideOchre, Tile::RoofRed, 2, false},
};

// Two steps before a front door at (x, front), along z: as deep inside the
// front as before it, so that the same steps serve as a joining piece
// between a house and the street whichever of the two they stand on.
void frontSteps(AtlasPart& part, float x, float front) {
    const Region stone = region(Tile::Pavement);
    part.box(Vector3(x - 0.9f, 0, front - 0.8f), Vector3(x + 0.9f, 0.2f, front + 0.8f), stone, stone, 2.0f);
    part.box(Vector3(x - 0.75f, 0.2f, front - 0.4f), Vector3(x + 0.75f, 0.4f, front + 0.4f), stone, stone, 2.0f);
}

// A house on 3 x 3 cells: its front on the anchor cell's front edge, a
// hair narrower than its cells so that neighbours do not share faces.
AtlasPart house(const HouseStyle& style) {
    const float halfX = 1.5f * kCell - 0.05f;
    const float front = kHalfCell;
    const float back = -2.5f * kCell + 0.05f;
    const float height = style.storeys * kStorey;
    AtlasPart part;
    facadeWalls(part, halfX, back, front, style.storeys, style.front, style.side);
    gableRoof(part, halfX, back, front, height, style.gableToStreet ? 3.6f : 3.0f,
              style.gableToStreet, style.roof, style.side);
    return part;
}

// A row of three houses on 9 x 3 cells, the middle one on the anchor. The
// outer two have their front steps; the middle one's are a joining piece.
AtlasPart terrace(int left, int middle, int right) {
    AtlasPart part;
    const int styles[] = {left, middle, right};
    for (int k = 0; k < 3; ++k) {
        const float x = (k - 1) * 3 * kCell;
        part.append(house(kHouseStyles[styles[k]]), Vector3(x, 0, 0));
        if (k != 1) {
            frontSteps(part, x, kHalfCell);
        }
    }
    return part;
}

// The church fills a block of 9 x 9 cells: a nave with its gable to the
// street and a square tower with a pointed roof before it.
AtlasPart church() {
    AtlasPart part;
    const float towerHalf = 2.6f;
    const float towerDepth = 2 * towerHalf;
    const float towerTop = 21.0f;
    const float naveFront = kHalfCell - towerDepth;
    const float back = -8.5f * kCell + 1.0f;
    facadeWalls(part, 6.5f, back, naveFront, 4, Tile::SideBrick, Tile::SideBrick);
    gableRoof(part, 6.5f, back, naveFront, 4 * kStorey, 6.5f, true, Tile::RoofSlate,
              Tile::SideBrick);
    part.box(Vector3(-towerHalf, 0, naveFront - 0.1f), Vector3(towerHalf, towerTop, kHalfCell),
             region(Tile::SideBrick), region(Tile::RoofSlate), 6.0f);
    part.cone(Vector3(0, towerTop, kHalfCell - towerHalf), towerHalf * 1.4143f, 9.0f, 4,
              region(Tile::RoofSlate));
    return part;
}

// The town hall fills a block: three storeys under a roof along the street.
AtlasPart townHall() {
    AtlasPart part;
    const float halfX = 4.5f * kCell - 1.0f;
    const float front = kHalfCell;
    const float back = -8.5f * kCell + 1.0f;
    const int storeys = 3;
    const float width = 2 * halfX;
    // The long front: three houses' worth of facade side by side.
    for (int bay = 0; bay < 3; ++bay) {
        const float x = -halfX + bay * width / 3.0f;
        part.quad(Vector3(x, 0, front), Vector3(width / 3.0f, 0, 0), Vector3(0, 2 * kStorey, 0),
                  region(Tile::FrontRose));
        part.quad(Vector3(x, 2 * kStorey, front), Vector3(width / 3.0f, 0, 0),
                  Vector3(0, kStorey, 0), region(Tile::SideRose), 0.0f, 0.0f, 1.0f, 0.5f);
    }
    part.tiledQuad(Vector3(halfX, 0, back), Vector3(-width, 0, 0),
                   Vector3(0, storeys * kStorey, 0), region(Tile::SideRose), 3, 1);
    part.tiledQuad(Vector3(-halfX, 0, back), Vector3(0, 0, front - back),
                   Vector3(0, storeys * kStorey, 0), region(Tile::SideRose), 3, 1);
    part.tiledQuad(Vector3(halfX, 0, front), Vector3(0, 0, back - front),
                   Vector3(0, storeys * kStorey, 0), region(Tile::SideRose), 3, 1);
    gableRoof(part, halfX, back, front, storeys * kStorey, 5.0f, false, Tile::RoofRed,
              Tile::SideRose);
    return part;
}

// The city wall: thickness and height of its walk, and its battlements.
const float kWallHalfThickness = 0.8f;
const float kWallHeight = 5.0f;
const float kMerlonHeight = 0.8f;
const float kMerlonWidth = 0.9f;

// A wall segment along x from -halfLength to halfLength with merlons on its
// outer (-z) and inner edges.
AtlasPart wallSegment(float halfLength, int merlons) {
    AtlasPart part;
    const Region stone = region(Tile::Stone);
    part.box(Vector3(-halfLength, 0, -kWallHalfThickness),
             Vector3(halfLength, kWallHeight, kWallHalfThickness), stone, stone, kCell);
    const float spacing = 2 * halfLength / merlons;
    for (int k = 0; k < merlons; ++k) {
        const float x = -halfLength + spacing * (k + 0.5f);
        for (const float z : {-kWallHalfThickness, kWallHalfThickness - 0.35f}) {
            part.box(Vector3(x - kMerlonWidth / 2, kWallHeight, z),
                     Vector3(x + kMerlonWidth / 2, kWallHeight + kMerlonHeight, z + 0.35f), stone,
                     stone, 4.0f);
        }
    }
    return part;
}

// A buttress over the joint at distance along x: wider and taller than the
// wall it stands on.
AtlasPart buttress(float at) {
    AtlasPart part;
    part.box(Vector3(at - 0.55f, 0, -kWallHalfThickness - 0.45f),
             Vector3(at + 0.55f, kWallHeight + 0.6f, kWallHalfThickness + 0.45f),
             region(Tile::Stone), region(Tile::Stone), kCell);
    return part;
}

AtlasPart tower() {
    AtlasPart part;
    part.prism(Vector3(0, 0, 0), 3.3f, 9.0f, 8, region(Tile::Stone), region(Tile::Stone), 4);
    part.cone(Vector3(0, 9.0f, 0), 3.6f, 5.5f, 8, region(Tile::RoofSlate));
    return part;
}

// The gate: an arch of three cells through the wall, its opening wide and
// high enough for the ball, under a small roof.
AtlasPart gate() {
    AtlasPart part;
    const Region stone = region(Tile::Stone);
    const float halfX = 1.5f * kCell;
    const float halfOpening = 3.1f;
    const float halfDepth = 1.8f;
    const float archBottom = 5.0f;
    const float top = 7.5f;
    for (const float side : {-1.0f, 1.0f}) {
        const float inner = side * halfOpening;
        const float outer = side * halfX;
        part.box(Vector3(std::min(inner, outer), 0, -halfDepth),
                 Vector3(std::max(inner, outer), top, halfDepth), stone, stone, kCell);
    }
    part.box(Vector3(-halfOpening, archBottom, -halfDepth), Vector3(halfOpening, top, halfDepth),
             stone, stone, kCell);
    // The underside of the arch, seen from below.
    part.quad(Vector3(-halfOpening, archBottom, halfDepth), Vector3(2 * halfOpening, 0, 0),
              Vector3(0, 0, -2 * halfDepth), stone);
    part.quad(Vector3(-halfOpening, kTileLift, halfDepth), Vector3(2 * halfOpening, 0, 0),
              Vector3(0, 0, -2 * halfDepth), region(Tile::Pavement));
    gableRoof(part, halfX + 0.2f, -halfDepth - 0.2f, halfDepth + 0.2f, top, 2.4f, false,
              Tile::RoofRed, Tile::Stone);
    return part;
}

AtlasPart groundTile(float halfX, float halfZ, Tile tile, float tileLength) {
    AtlasPart part;
    part.groundTile(halfX, halfZ, region(tile), tileLength);
    return part;
}

// A street of 3 x 9 cells running along z, or turned to run along x.
AtlasPart street(bool alongX) {
    AtlasPart part;
    const float halfAcross = 1.5f * kCell;
    const float halfAlong = 4.5f * kCell;
    const Region asphalt = region(Tile::Asphalt);
    if (!alongX) {
        part.tiledQuad(Vector3(-halfAcross, kTileLift, halfAlong), Vector3(2 * halfAcross, 0, 0),
                       Vector3(0, 0, -2 * halfAlong), asphalt, 1, 3);
        return part;
    }
    part.tiledQuad(Vector3(-halfAlong, kTileLift, -halfAcross), Vector3(0, 0, 2 * halfAcross),
                   Vector3(2 * halfAlong, 0, 0), asphalt, 1, 3);
    return part;
}

// A kerb along the joint between a square cell and a street cell, three
// cells long, on both sides of the joint alike.
AtlasPart kerb() {
    AtlasPart part;
    part.box(Vector3(kHalfCell - 0.2f, 0, -1.5f * kCell), Vector3(kHalfCell + 0.2f, 0.14f, 1.5f * kCell),
             region(Tile::Pavement), region(Tile::Pavement), kCell);
    return part;
}

// The front steps as a joining piece: astride the joint between a house
// and the street, along x.
AtlasPart steps() {
    AtlasPart part;
    const Region stone = region(Tile::Pavement);
    part.box(Vector3(kHalfCell - 0.8f, 0, -0.9f), Vector3(kHalfCell + 0.8f, 0.2f, 0.9f), stone, stone, 2.0f);
    part.box(Vector3(kHalfCell - 0.4f, 0.2f, -0.75f), Vector3(kHalfCell + 0.4f, 0.4f, 0.75f), stone, stone,
             2.0f);
    return part;
}

// The quay's wall: one cell of a low stone parapet along x, on the edge
// where the bank drops to the path by the river, reaching down into the
// bank so that it never stands on air. It keeps a ball on the quay.
AtlasPart quayWall() {
    AtlasPart part;
    const Region stone = region(Tile::Stone);
    part.box(Vector3(-kHalfCell - 0.02f, -1.5f, -0.3f), Vector3(kHalfCell + 0.02f, 0.7f, 0.3f), stone,
             stone, kCell);
    return part;
}

// A wooden pile from the river bed to a little above the path along the
// bank: in the water a mooring post, on the path a bollard. It stands at
// the water level.
AtlasPart pile() {
    AtlasPart part;
    part.prism(Vector3(0, -4.0f, 0), 0.3f, 5.9f, 6, region(Tile::Wood), region(Tile::Wood), 1);
    return part;
}

// The bridge over the river: a deck of 3 x 13 cells with parapets, its
// sides reaching down into the water, and ramps at both ends.
AtlasPart bridge() {
    AtlasPart part;
    const float halfX = 1.5f * kCell;
    const float halfZ = 6.5f * kCell;
    const float deck = 0.3f;
    const float ramp = 2.5f;
    const float bottom = -9.0f;
    const Region stone = region(Tile::Stone);
    const Region paving = region(Tile::Pavement);
    part.tiledQuad(Vector3(-halfX, deck, halfZ - ramp), Vector3(2 * halfX, 0, 0),
                   Vector3(0, 0, -2 * (halfZ - ramp)), paving, 1, 4);
    part.quad(Vector3(-halfX, kTileLift, halfZ), Vector3(2 * halfX, 0, 0),
              Vector3(0, deck - kTileLift, -ramp), paving);
    part.quad(Vector3(halfX, kTileLift, -halfZ), Vector3(-2 * halfX, 0, 0),
              Vector3(0, deck - kTileLift, ramp), paving);
    for (const float side : {-1.0f, 1.0f}) {
        const float outer = side * halfX;
        const float inner = side * (halfX - 0.45f);
        part.box(Vector3(std::min(inner, outer), deck, -halfZ + ramp),
                 Vector3(std::max(inner, outer), deck + 1.0f, halfZ - ramp), stone, stone, kCell);
        part.tiledQuad(Vector3(outer, bottom, side > 0 ? halfZ : -halfZ),
                       Vector3(0, 0, side > 0 ? -2 * halfZ : 2 * halfZ),
                       Vector3(0, deck - bottom, 0), stone, 8, 2);
    }
    return part;
}

// A hedge of three cells along x, or a square one on a single cell: higher
// than the ball, and low enough for the camera to look over it at a ball
// in front of the rose garden's gate.
AtlasPart hedge(float halfLength, float halfThickness) {
    AtlasPart part;
    part.box(Vector3(-halfLength, 0, -halfThickness), Vector3(halfLength, 1.4f, halfThickness),
             region(Tile::Leaves), region(Tile::Leaves), kCell);
    return part;
}

struct Recipe {
    const char* file;
    AtlasPart (*make)();
};

const Recipe kRecipes[] = {
    {"haus_1.qtz", [] { return house(kHouseStyles[0]); }},
    {"haus_2.qtz", [] { return house(kHouseStyles[1]); }},
    {"haus_3.qtz", [] { return house(kHouseStyles[2]); }},
    {"haus_4.qtz", [] { return house(kHouseStyles[3]); }},
    {"haus_5.qtz", [] { return house(kHouseStyles[4]); }},
    {"haus_6.qtz", [] { return house(kHouseStyles[5]); }},
    {"zeile_1.qtz", [] { return terrace(0, 3, 1); }},
    {"zeile_2.qtz", [] { return terrace(2, 5, 4); }},
    {"zeile_3.qtz", [] { return terrace(1, 0, 2); }},
    {"zeile_4.qtz", [] { return terrace(3, 4, 5); }},
    {"zeile_5.qtz", [] { return terrace(5, 1, 3); }},
    {"zeile_6.qtz", [] { return terrace(4, 2, 0); }},
    {"kirche.qtz", church},
    {"rathaus.qtz", townHall},
    {"mauer.qtz", [] { return wallSegment(1.5f * kCell + 0.05f, 5); }},
    {"mauer_schraeg.qtz", [] { return wallSegment(kHalfDiagonal + 0.45f, 2); }},
    {"mauer_pfeiler.qtz", [] { return buttress(kHalfCell); }},
    {"mauer_pfeiler_schraeg.qtz", [] { return buttress(kHalfDiagonal); }},
    {"turm.qtz", tower},
    {"tor.qtz", gate},
    {"strasse_ns.qtz", [] { return street(false); }},
    {"strasse_ow.qtz", [] { return street(true); }},
    {"pflaster.qtz", [] { return groundTile(1.5f * kCell, 1.5f * kCell, Tile::Asphalt, 3 * kCell); }},
    {"kreuzung.qtz", [] { return groundTile(1.5f * kCell, 1.5f * kCell, Tile::Crossing, 3 * kCell); }},
    {"platz.qtz", [] { return groundTile(3.5f * kCell, 3.5f * kCell, Tile::Pavement, 5.5f); }},
    {"bordstein.qtz", kerb},
    {"treppe.qtz", steps},
    {"pfahl.qtz", pile},
    {"kaimauer.qtz", quayWall},
    {"bruecke.qtz", bridge},
    {"hecke.qtz", [] { return hedge(1.5f * kCell + 0.05f, 0.7f); }},
    {"hecke_ecke.qtz", [] { return hedge(kHalfCell, 0.7f); }},
};

}  // namespace

std::vector<std::string> CityModels::files() {
    return ModelRecipes::files(kRecipes);
}

std::string CityModels::make(const std::string& file) {
    return ModelRecipes::make(kRecipes, file);
}
