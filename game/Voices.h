#pragma once

// The animals' voices, each bound by the movie to one of its MP3 sounds.
// A new voice holds its sound at once; every play is a whole, independent playback.

#include "runtime/Sound.h"

class z_cat : public rt::Sound {
public:
    z_cat()
        : rt::Sound("z_cat")
    {
    }
    std::string className() const override { return "z_cat"; }
};

class z_lion : public rt::Sound {
public:
    z_lion()
        : rt::Sound("z_lion")
    {
    }
    std::string className() const override { return "z_lion"; }
};

class z_dog : public rt::Sound {
public:
    z_dog()
        : rt::Sound("z_dog")
    {
    }
    std::string className() const override { return "z_dog"; }
};

class z_korova : public rt::Sound {
public:
    z_korova()
        : rt::Sound("z_korova")
    {
    }
    std::string className() const override { return "z_korova"; }
};
