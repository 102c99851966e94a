// libFuzzer target: any bytes as "data/entities.ini", read by the game's
// entity manager into a world without ground or physics, in a data folder
// of its own that holds a box model and a model group. The entities
// of each input are deleted again, so that every input starts afresh.
#include <sys/stat.h>  // mkdir
#include <unistd.h>    // chdir

#include <GL/glew.h>      // the GL entry points of textures
#include <GL/freeglut.h>  // the window that holds the GL context

#include <cstddef>  // size_t
#include <cstdint>  // uint8_t
#include <cstdio>   // the data files
#include <cstdlib>  // mkdtemp, std::atexit, std::abort
#include <string>   // paths and the file's text
#include <vector>   // lines and tile names

#include "engine/BinaryModelFile.h"    // the box model's file
#include "engine/Engine.h"             // models and the line cutter
#include "game/Game.h"                 // the entity manager and the terrain
#include "game/entities/BaseEntity.h"  // deleting the entities

namespace {

void writeFile(const std::string& path, const std::string& content) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::abort();
    }
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
}

// A unit box: eight corners, twelve triangles.
std::string boxFile() {
    GeometryBuffer part;
    part.vertexCount = 8;
    part.triangleCount = 12;
    for (int corner = 0; corner < 8; ++corner) {
        part.vertices.insert(part.vertices.end(), {corner & 1 ? 0.5f : -0.5f,
                                                   corner & 2 ? 0.5f : -0.5f,
                                                   corner & 4 ? 0.5f : -0.5f});
        part.normals.insert(part.normals.end(), {0.0f, 1.0f, 0.0f});
        part.texCoords.insert(part.texCoords.end(), {corner & 1 ? 1.0f : 0.0f,
                                                     corner & 2 ? 1.0f : 0.0f});
    }
    part.indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                    2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    part.textureName = "box.png";
    Model model;
    model.buffers.push_back(part);
    return BinaryModelFile::encode(model);
}

void openWindow() {
    int argc = 1;
    char name[] = "entity_fuzzer";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(64, 64);
    glutCreateWindow(name);
    glutHideWindow();
    glewInit();
    // Every input is checked for leaks while the fuzzer runs. At exit the
    // GL driver is unloaded before the last leak check, which then reports
    // the driver's own memory: the run ends before that.
    std::atexit([] { _exit(0); });
}

// The window, the data folder, the engine's models and the game's terrain
// tiles, once.
const std::vector<std::string>& arrangeWorld() {
    static const std::vector<std::string> tiles = [] {
        openWindow();
        // A fresh folder below the one the fuzzer runs in, which the run
        // script empties beforehand.
        char folder[] = "world-XXXXXX";
        if (mkdtemp(folder) == nullptr || chdir(folder) != 0) {
            std::abort();
        }
        const std::string root = ".";
        for (const char* sub : {"/data", "/data/models", "/data/modelGroups"}) {
            if (mkdir((root + sub).c_str(), 0755) != 0) {
                std::abort();
            }
        }
        writeFile(root + "/data/models/box.qtz", boxFile());
        writeFile(root + "/data/modelGroups/trees.mgf",
                  "[ITEM]\nMinPos\t1\nMaxPos\t2\nPosition\ttx=1\nPosition\ttz=2\nModel\tbox.qtz\n"
                  "[ITEM]\nPosition\tty=1\nModel\tbox.qtz\nPhysType\tNONE\n");
        // No height image: 256 tiles without ground, every name still there.
        engine.ioUtility.init();
        return engine.modelManager.buildTerrain("no_ground.png");
    }();
    return tiles;
}

}  // namespace

// The world before the first input, whose time is bounded: a window opens
// slowly on a busy display.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    arrangeWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string>& tiles = arrangeWorld();
    game.terrain = Terrain();
    game.terrain.arrange(tiles);
    game.entityManager = EntityManager();
    game.entityManager.readEntities(
        IoUtility::splitLines(std::string(reinterpret_cast<const char*>(data), size)));
    for (const auto& entry : game.entityManager.entities) {
        if (entry.second == nullptr || entry.second->getName() != entry.first) {
            std::abort();
        }
        delete entry.second;
    }
    return 0;
}
