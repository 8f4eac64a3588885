/*
 * Each constructor registers frame1 as the script of frame index 0, and frame1 only calls stop, so
 * the clip holds its first frame until gotoAndStop moves it.
 */
#include "game/Buttons.h"

namespace Quindorra_fla {

Symbol2_4::Symbol2_4()
{
    addFrameScript({ { 0, [this] { frame1(); } } });
}

void Symbol2_4::frame1()
{
    stop();
}

Symbol3_5::Symbol3_5()
{
    addFrameScript({ { 0, [this] { frame1(); } } });
}

void Symbol3_5::frame1()
{
    stop();
}

Symbol4_6::Symbol4_6()
{
    addFrameScript({ { 0, [this] { frame1(); } } });
}

void Symbol4_6::frame1()
{
    stop();
}

Symbol9_10::Symbol9_10()
{
    addFrameScript({ { 0, [this] { frame1(); } } });
}

void Symbol9_10::frame1()
{
    stop();
}

} // namespace Quindorra_fla
