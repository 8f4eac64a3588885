#pragma once

// The four animal tiles. A tile rests on frame 1 until the game shows its
// animal with gotoAndPlay(1); its end-of-animation script on the last frame
// ends a demonstration once the last animal has been shown.

#include "runtime/MovieClip.h"

namespace Quindorra_fla {

// The cat tile: 18 frames.
class Cft_7 : public rt::MovieClip {
public:
    Cft_7();
    std::string className() const override { return "Quindorra_fla.Cft_7"; }

private:
    void frame1();
    void frame18();
};

// The lion tile: 38 frames.
class Symbol6_11 : public rt::MovieClip {
public:
    Symbol6_11();
    std::string className() const override { return "Quindorra_fla.Symbol6_11"; }

private:
    void frame1();
    void frame38();
};

// The dog tile: 18 frames.
class Symbol7_8 : public rt::MovieClip {
public:
    Symbol7_8();
    std::string className() const override { return "Quindorra_fla.Symbol7_8"; }

private:
    void frame1();
    void frame18();
};

// The cow tile: 39 frames.
class Symbol8_9 : public rt::MovieClip {
public:
    Symbol8_9();
    std::string className() const override { return "Quindorra_fla.Symbol8_9"; }

private:
    void frame1();
    void frame39();
};

} // namespace Quindorra_fla
