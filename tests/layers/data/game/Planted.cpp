// A game file that draws for itself: the layer check must refuse this include.
#include "render/Renderer.h"
