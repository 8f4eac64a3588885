#pragma once

// The three buttons (frame 1 idle, frame 2 highlighted) and the message
// panel (frame 1 the instructions, then the labelled messages). Each rests on
// frame 1 until the document class moves it with gotoAndStop.

#include "runtime/MovieClip.h"

namespace Quindorra_fla {

// New game.
class Symbol2_4 : public rt::MovieClip {
public:
    Symbol2_4();
    std::string className() const override { return "Quindorra_fla.Symbol2_4"; }

private:
    void frame1();
};

// Continue.
class Symbol3_5 : public rt::MovieClip {
public:
    Symbol3_5();
    std::string className() const override { return "Quindorra_fla.Symbol3_5"; }

private:
    void frame1();
};

// Menu.
class Symbol4_6 : public rt::MovieClip {
public:
    Symbol4_6();
    std::string className() const override { return "Quindorra_fla.Symbol4_6"; }

private:
    void frame1();
};

// The message panel: "True!", "Loss", "New level!" and "New max score" by label.
class Symbol9_10 : public rt::MovieClip {
public:
    Symbol9_10();
    std::string className() const override { return "Quindorra_fla.Symbol9_10"; }

private:
    void frame1();
};

} // namespace Quindorra_fla
