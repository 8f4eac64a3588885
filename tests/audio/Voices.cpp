/*
 * Collects the animal voices from the built movie. For each name in kClasses, in order, it scans
 * the library's class bindings and keeps each entry with that name that is bound to a sound. A
 * resulting count other than four throws.
 */
#include "Voices.h"

#include "swf/Reader.h"

#include <iterator>
#include <stdexcept>
#include <string>

std::vector<swf::DefineSound> movieVoices()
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
