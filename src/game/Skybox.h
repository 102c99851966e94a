#ifndef GAME_SKYBOX_H
#define GAME_SKYBOX_H

// The sky behind the world: a day and a night dome cross-faded with the
// day clock, and the sun and the moon turning around the viewer. Drawn
// directly with OpenGL from a view that only turns.
class Skybox {
public:
    // Loads the domes and the sky textures.
    void init();
    // Draws the sky around the origin of the current view.
    void render();
};

#endif
