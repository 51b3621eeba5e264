#pragma once

// The runtime rules lie below the graphics plane: this include closes a loop.
#include "platform/graphics/GraphicsPlane.h"
