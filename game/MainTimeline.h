#pragma once

// The document class: the main timeline of the movie and the whole state of a
// run. Its methods are the four screens' frame scripts and the handlers of
// the main menu, the game screen, the animal tiles and the demonstration
// timer. The tiles' end-of-animation scripts and the advertisement panel
// reach its public fields by name through `root`.

#include "runtime/Members.h"
#include "runtime/MovieClip.h"
#include "runtime/SharedObject.h"
#include "runtime/Sound.h"
#include "runtime/TextField.h"
#include "runtime/Timer.h"

namespace Quindorra_fla {

class MainTimeline : public rt::MovieClip {
public:
    // Leaves the seven untyped fields undefined and the typed ones null, and
    // registers the four screens' frame scripts at frame indices 0 to 3.
    MainTimeline();
    std::string className() const override { return "Quindorra_fla.MainTimeline"; }

    // Display fields: filled by the timeline's named placements.
    rt::Ref<rt::MovieClip> ads;
    rt::Ref<rt::MovieClip> log;
    rt::Ref<rt::MovieClip> newGame;
    rt::Ref<rt::MovieClip> korova;
    rt::Ref<rt::TextField> n_score;
    rt::Ref<rt::MovieClip> Continue;
    rt::Ref<rt::MovieClip> dog;
    rt::Ref<rt::MovieClip> menu;
    rt::Ref<rt::TextField> max_score;
    rt::Ref<rt::MovieClip> cat;
    rt::Ref<rt::MovieClip> vormo;
    rt::Ref<rt::MovieClip> lion;

    // The save record "vormo_Quindorra", opened on the loading screen.
    rt::Ref<rt::SharedObject> gamevars;
    // True when the next entry to the game screen resumes the saved game.
    rt::Value contin;

    // Main menu (frame 3): its buttons' clicks and highlights.
    void startNewGame(rt::MouseEvent& event);
    void highlightNewGame(rt::MouseEvent& event);
    void dimNewGame(rt::MouseEvent& event);
    void highlightContinue(rt::MouseEvent& event);
    void dimContinue(rt::MouseEvent& event);
    void continueSavedGame(rt::MouseEvent& event);

    rt::Value vspishki; // the Sequence: an Array of animal numbers
    rt::Value score;
    rt::Value faza; // the Sequence's length, the level
    rt::Value gFaza; // animals shown so far in "See", right taps so far in "Repeat"
    rt::Value i; // drawSequence's counter
    rt::Ref<rt::Timer> timer;
    rt::Value regim; // the Phase: "See" or "Repeat"

    // The demonstration.
    void demonstrationTick(rt::TimerEvent& event);
    // Shows one animal: its tile's animation from frame 1 and its voice.
    rt::Value showAnimal(const rt::Value& animal);
    // Animal number to tile name; undefined for anything else.
    rt::Value tileName(const rt::Value& animal);
    // Judges a tap on a tile in "Repeat".
    rt::Value judgeTap(rt::MouseEvent& event);

    rt::Ref<rt::Sound> s1, s2, s3, s4; // cat, lion, dog, cow

    // Game screen (frame 4): the Menu button's click and highlight.
    void leaveGameScreen(rt::MouseEvent& event);
    void highlightMenu(rt::MouseEvent& event);
    void dimMenu(rt::MouseEvent& event);

    // Fills vspishki[0 .. faza-1] with a new Sequence in place, counting with `i`.
    void drawSequence();

    static const rt::Members<MainTimeline>& members();
    RT_MEMBERS_BY_NAME(MainTimeline, rt::MovieClip)

private:
    rt::Value enterSplashScreen();
    rt::Value enterLoadingScreen();
    rt::Value enterMainMenu();
    rt::Value enterGameScreen();

    // Shows the best score in `field`: its digits above 0, otherwise "Нет".
    void showBestScore(rt::TextField& field);
    // Both ways out of the menu take its six listeners off first, in one order.
    void removeMenuListeners();
};

} // namespace Quindorra_fla
