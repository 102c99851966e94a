#ifndef GAME_SKYBOX_H
#define GAME_SKYBOX_H

class Model;
class Texture;

// The sky behind the world: a day and a night dome cross-faded with the
// day clock, and the sun and the moon turning around the viewer. Drawn
// directly with OpenGL from a view that only turns, with depth writes off,
// so that everything drawn later covers it.
class Skybox {
public:
    Texture* sunTexture = nullptr;
    Texture* moonTexture = nullptr;
    // Loaded and set up for a glare around the sun; nothing draws them yet.
    Texture* shineTexture = nullptr;
    Texture* shineTexture2 = nullptr;
    Model* dayDome = nullptr;
    Model* nightDome = nullptr;

    // Loads the domes and the sky textures.
    void init();
    // Draws the domes, the moon and the sun around the origin of the
    // current view, from the lighting's clock of the moment. Lighting must
    // be off; no array buffer may be bound.
    void render();

    // How much of the day dome shows through the night dome: by day 1,
    // falling to 0 over the last dawnLength seconds; by night 0, rising to
    // 1 over the last dawnLength seconds. Without a dawn the domes switch
    // at the turn of the period.
    static float dayWeight(float dayTime, float dayLength, float dayPhase, float dawnLength);

private:
    // Every part of the dome from its arrays in memory, whatever the
    // renderer's mode.
    static void drawDome(const Model& dome);
    static void drawMoon();
    static void drawSun();
};

#endif
