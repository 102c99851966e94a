#ifndef TESTS_BANKGROUND_H
#define TESTS_BANKGROUND_H

#include <string>  // file contents

// A ground for the tests of the terrain shader, as the river's banks are
// built: a height image of 33 x 33 pixels over 64 units, 2 units a cell.
// Its rows (counted up from z = 0) up to kBankRow lie at the foot, the rows
// beyond at the top, kBankHeight higher: a bank one cell wide, as steep as
// the river's, that falls towards +z. From kSlopeRow on the top falls by
// kSlopeDrop across two cells diagonally where column + row passes
// kSlopeStart: a bank that runs across the cells, as at the river's mouth.
namespace BankGround {

const int kBankRow = 16;
const float kBankHeight = 4.0f;
const int kSlopeRow = 22;
const int kSlopeStart = 40;
const float kSlopeDrop = 2.5f;
// The height of white in the image, and the extent of the ground.
const float kWhiteHeight = 10.0f;
const float kWidth = 64.0f;
const float kCell = 2.0f;
const float kFootZ = -kBankRow * kCell;

// The ground's height at a pixel of the image, its rows counted up from
// z = 0 (the picture's rows run down).
float heightAt(int column, int row);
// The height image as a PNG file.
std::string heightImage();
// A PNG file of 4 x 4 pixels of one colour, each channel 0 to 1.
std::string solidPng(float r, float g, float b);

// A frame of the ground in the sun at dayTime of a day of dayLength:
// the renderer drawing models with their shaders, without display lists,
// culling on; the shadow map's settings as shipped before; a fresh camera,
// the ball in the middle of the ground, and the lighting started with the
// sun where the clock puts it.
void startSunnyFrame(float dayTime, float dayLength);
// The renderer, the lighting and the camera as the other tests expect
// them, and the window's frame buffer bound.
void endSunnyFrame();

}  // namespace BankGround

#endif
