/*
 * Skips redundant glBindTexture calls by remembering the last name bound here.
 */
#include "engine/Texture.h"

#include <GL/gl.h>  // glBindTexture

unsigned int Texture::lastBoundId = 0;

void Texture::bind() {
    if (id == lastBoundId) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, id);
    lastBoundId = id;
}
