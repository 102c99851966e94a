#ifndef ENGINE_IMAGE_H
#define ENGINE_IMAGE_H

// A decoded image as the image library left it: no conversion of format or
// type, bottom row first. Made by IoUtility::loadImage, released by
// IoUtility::freeImage; readers check bytesPerPixel and format themselves.
struct Image {
    unsigned int imageName;  // the image library's name of the image
    int bytesPerPixel;
    int width;
    int height;
    int format;              // IL_RGB, IL_RGBA, IL_LUMINANCE, ...
    unsigned char* data;     // owned by the image library until freeImage
};

#endif
