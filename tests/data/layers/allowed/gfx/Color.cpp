#include "Color.h"
#include "gfx/Color.h"
