#ifndef ENGINE_IMAGE_H
#define ENGINE_IMAGE_H

// A decoded image, 8 bits per channel, bottom row first: grey, grey and
// alpha, RGB or RGBA. Made by IoUtility::loadImage, released by
// IoUtility::freeImage; readers check bytesPerPixel and format themselves.
struct Image {
    unsigned int imageName;  // the image library's name of the image
    int bytesPerPixel;
    int width;
    int height;
    int format;              // IL_LUMINANCE(_ALPHA), IL_RGB or IL_RGBA (the GL values)
    unsigned char* data;     // owned by the image library until freeImage
};

#endif
