#include "Voices.h"

#include "swf/Mp3.h"
#include "swf/Reader.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

#ifdef QUINDORRA_MOVIE
std::vector<swf::DefineSound> fromMovie()
{
    const char* const kClasses[] = { "z_cat", "z_lion", "z_dog", "z_korova" };
    swf::Movie movie = swf::readMovieFile(QUINDORRA_MOVIE);
    swf::Library library(movie);
    std::vector<swf::DefineSound> voices;
    for (const char* name : kClasses)
        for (const auto& [id, className] : library.classNames())
            if (className == name && library.sound(id))
                voices.push_back(*library.sound(id));
    if (voices.size() != std::size(kClasses))
        throw std::runtime_error("the movie does not bind all four voices");
    return voices;
}
#else
std::vector<swf::DefineSound> fromAssets()
{
    const char* const files[] = { "cat", "lion", "dog", "cow" };
    const uint16_t ids[] = { 4, 1, 3, 2 };
    std::vector<swf::DefineSound> voices;
    for (size_t i = 0; i < std::size(files); ++i) {
        std::ifstream in(std::string(QUINDORRA_ASSETS) + "/voices/" + files[i] + ".mp3", std::ios::binary);
        std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        voices.push_back(swf::makeMp3Sound(ids[i], bytes));
    }
    return voices;
}
#endif

} // namespace

std::vector<swf::DefineSound> movieVoices()
{
#ifdef QUINDORRA_MOVIE
    return fromMovie();
#else
    return fromAssets();
#endif
}
