#pragma once

// Compares a render with a reference PNG in the test data: per channel
// within a small tolerance, a pixel also passing when one of its
// neighbours in the reference matches (anti-aliasing moves by a pixel
// between library versions). QUINDORRA_UPDATE_GOLDEN=1 rewrites the
// references instead. On a mismatch the actual image and a diff image are
// kept in the build directory.

#include "render/Image.h"

#include <gtest/gtest.h>

#include <string>

namespace render::testing {

::testing::AssertionResult matchesGolden(cairo_surface_t* actual, const std::string& name);

// Largest per-channel difference of two images of one size, and how many
// pixels differ by more than `tolerance` in some channel.
struct Difference {
    int largest = 0;
    int pixelsOver = 0;
};
Difference compare(cairo_surface_t* a, cairo_surface_t* b, int tolerance);

// The image at half its size, each pixel the mean of a 2x2 block.
Image halve(cairo_surface_t* image);

} // namespace render::testing
