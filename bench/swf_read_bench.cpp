// Reading a movie the size of the game's: twelve 200x200 pictures, each a
// shape filled with it, about half a megabyte in all. Loading the movie sits
// on the path to the first frame.

#include "swf/Reader.h"
#include "swf/Writer.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

namespace {

// An opaque disc with a gradient and some grain on a transparent square, like
// the animal pictures, so that zlib has realistic work to do.
swf::DefineBitsLossless picture(uint16_t id)
{
    swf::DefineBitsLossless bitmap { .id = id, .width = 200, .height = 200 };
    uint32_t seed = id * 2654435761u;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            int dx = x - 100, dy = y - 100;
            if (dx * dx + dy * dy > 95 * 95) {
                bitmap.argb.push_back(0);
                continue;
            }
            seed = seed * 1664525u + 1013904223u;
            uint32_t grain = (seed >> 24) & 0x03;
            uint32_t r = x & 0xFF, g = y & 0xFF, b = (id * 20 + grain) & 0xFF;
            bitmap.argb.push_back(0xFF000000u | r << 16 | g << 8 | b);
        }
    }
    return bitmap;
}

swf::DefineShape pictureShape(uint16_t id, uint16_t bitmapId)
{
    swf::DefineShape shape { .id = id, .version = 1, .bounds = { 0, 4000, 0, 4000 } };
    swf::FillStyle fill { .type = swf::FillType::NonSmoothedClippedBitmap, .bitmapId = bitmapId };
    fill.matrix.scale = std::pair { 20 << 16, 20 << 16 };
    shape.styles.fills = { fill };
    shape.records
        = { swf::StyleChange { .moveTo = std::pair { 0, 0 }, .fill1 = 1 }, swf::StraightEdge { 4000, 0 },
              swf::StraightEdge { 0, 4000 }, swf::StraightEdge { -4000, 0 }, swf::StraightEdge { 0, -4000 } };
    return shape;
}

std::vector<uint8_t> gameSizedMovie()
{
    swf::Movie movie;
    movie.header
        = { .version = 11, .frameSize = { 0, 19200, 0, 12800 }, .frameRate = 0x1800, .frameCount = 1 };
    for (uint16_t i = 0; i < 12; ++i) {
        movie.tags.push_back(picture(2 * i + 1));
        movie.tags.push_back(pictureShape(2 * i + 2, 2 * i + 1));
    }
    movie.tags.push_back(swf::ShowFrame {});
    return swf::writeMovie(movie);
}

void readGameSizedMovie(benchmark::State& state)
{
    std::vector<uint8_t> bytes = gameSizedMovie();
    for (auto _ : state)
        benchmark::DoNotOptimize(swf::readMovie(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["movie_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(readGameSizedMovie)->Unit(benchmark::kMillisecond);

// The game's own movie, from the bytes of the file to a model indexed for playing.
void readTheGamesMovie(benchmark::State& state)
{
    std::ifstream file(QUINDORRA_BUNDLE_DIR "/quindorra.swf", std::ios::binary);
    std::vector<uint8_t> bytes { std::istreambuf_iterator<char>(file), {} };
    if (bytes.empty()) {
        state.SkipWithError("the movie is not built");
        return;
    }
    for (auto _ : state) {
        swf::Movie movie = swf::readMovie(bytes);
        swf::Library library(movie);
        benchmark::DoNotOptimize(library.mainTimeline().size());
    }
    state.counters["movie_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(readTheGamesMovie)->Unit(benchmark::kMillisecond);

} // namespace
