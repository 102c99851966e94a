/*
 * Supplies the default constructor of the legend entry declared alongside.
 */
#include "game/Color.h"

Color::Color() = default;
