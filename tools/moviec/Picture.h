#pragma once

// The animals' face pictures: vector drawings in assets/pictures/, one SVG per
// animal, turned into the movie's bitmaps. Each SVG holds the animal's shared
// head and its eye and mouth variants as separate groups, so that the looks of
// one animal differ only where their layers differ.

#include "swf/Movie.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace moviec {

// An SVG that cannot be read or lacks a requested layer.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Renders the groups of `svg` whose ids are `layerIds` (without '#'), in that
// order, each over the ones before, with the drawing's view box fitted to
// width x height pixels. Every pixel comes out fully opaque or fully clear: an
// alpha of 128 or more becomes 255 with its colour kept, anything less
// becomes 0x00000000. Pixels are premultiplied 0xAARRGGBB words, rows top to
// bottom. The same inputs give the same pixels. Throws PictureError.
swf::DefineBitsLossless renderPicture(const std::filesystem::path& svg,
    const std::vector<std::string>& layerIds, uint16_t id, int width = 200, int height = 200);

// One of the movie's twelve pictures.
struct PictureSource {
    const char* animal; // the drawing is assets/pictures/<animal>.svg
    std::vector<std::string> layers; // drawn bottom to top
    uint16_t bitmapId;
};

// The twelve pictures in bitmap-id order: the cat's, the dog's and the cow's
// three looks, then the lion's.
const std::vector<PictureSource>& animalPictures();

// renderPicture on the source's drawing under `assetsDir`, at 200 x 200.
swf::DefineBitsLossless renderAnimalPicture(
    const std::filesystem::path& assetsDir, const PictureSource& source);

} // namespace moviec
