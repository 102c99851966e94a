/*
 * Empties the game's sky while the object lives: the constructor keeps the old sky, makes a 1 x 1
 * black texture for the sun and moon, and gives both domes an empty model; the destructor restores
 * the sky and deletes the texture.
 */
#include "BlankSky.h"

#include <GL/glew.h>  // the black texture

#include "game/Game.h"  // the game's sky

BlankSky::BlankSky() : previous(game.skybox) {
    const unsigned char pixel[3] = {0, 0, 0};
    glGenTextures(1, &black.id);
    glBindTexture(GL_TEXTURE_2D, black.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    black.mipmapped = false;
    Texture::lastBoundId = black.id;
    game.skybox = Skybox();
    game.skybox.dayDome = &noDome;
    game.skybox.nightDome = &noDome;
    game.skybox.sunTexture = &black;
    game.skybox.moonTexture = &black;
}

BlankSky::~BlankSky() {
    game.skybox = previous;
    glDeleteTextures(1, &black.id);
    Texture::lastBoundId = 0;
}
