/*
 * Supplies the default constructor of the joining piece declared alongside.
 */
#include "game/Connector.h"

Connector::Connector() = default;
