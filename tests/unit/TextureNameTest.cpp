/*
 * Checks a table of file names and map kinds against the name that
 * TextureManager::getSpecialMapName derives, and tags each failure with its inputs.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <string>  // names
#include <vector>  // the table of cases

#include "engine/TextureManager.h"  // derived map names

TEST(TextureNameTest, DerivedMapNames) {
    struct Case {
        std::string fileName;
        std::string kind;
        std::string expected;
    };
    // As the cases show, "brick.wall.png" keeps only "brick" before its suffix, while an unknown
    // or differently capitalised kind, an empty name or "..." comes back unchanged.
    const std::vector<Case> cases = {
        {"brick.wall.png", "normals", "brick_NRM.png"},
        {"wall", "specular", "wall_SPEC.png"},
        {"wall.jpg", "occlusion", "wall_OCC.png"},
        {"wall.jpg", "diffuse", "wall.jpg"},
        {"wall.jpg", "Normals", "wall.jpg"},
        {".hidden.tga", "normals", "hidden_NRM.png"},
        {"states\\pause.png", "specular", "states\\pause_SPEC.png"},
        {"", "normals", ""},
        {"...", "normals", "..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextureManager::getSpecialMapName(c.fileName, c.kind), c.expected)
            << c.fileName << " / " << c.kind;
    }
}
