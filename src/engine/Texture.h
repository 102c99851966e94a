#ifndef ENGINE_TEXTURE_H
#define ENGINE_TEXTURE_H

// A GL texture as everyone holds it: its name and whether it has mipmaps.
// Owned by the texture manager; lives until the process ends.
class Texture {
public:
    unsigned int id = 0;    // the GL texture name; 0 until one is generated
    bool mipmapped = true;  // the texture filters choose a mipmap filter only when set

    // The GL name most recently bound through bind(), one for the whole
    // process. It does not know which texture unit is active, and the
    // texture manager's own binds while loading do not update it.
    static unsigned int lastBoundId;

    // Binds the texture on the active unit unless lastBoundId already names
    // it, in which case no GL call is made at all.
    void bind();
};

#endif
