#pragma once

// The game's rules as numbers and names, each written here once: the game's
// classes play by them, the check of a save read from disk derives from
// them, and the tests' harness reads them.

namespace Quindorra_fla::rules {

// Animals by number: 0 cat, 1 lion, 2 dog, 3 cow.
inline constexpr int kAnimals = 4;

// The Sequence a new game starts with, and starts again from after a wrong tap.
inline constexpr int kFirstSequenceLength = 3;

// A demonstration shows one animal per tick of the game's timer.
inline constexpr double kDemonstrationTickMs = 2400;

// The Phases, the values of the document class's `regim`.
inline constexpr const char* kSee = "See";
inline constexpr const char* kRepeat = "Repeat";

// Each tile's last frame (counted from 1), by animal: its end-of-animation
// script runs there.
inline constexpr int kTileLastFrame[kAnimals] = { 18, 38, 18, 39 };

// The save record and the fields it keeps, spelt as every earlier save has them.
namespace save {
inline constexpr const char* kRecordName = "vormo_Quindorra";
inline constexpr const char* kSequenceLength = "Faza";
inline constexpr const char* kScore = "Score";
inline constexpr const char* kBestScore = "maxScore";
// The best score of a record that has none yet; being true, it keeps the record from being made afresh.
inline constexpr int kNoBestScore = -1;
} // namespace save

} // namespace Quindorra_fla::rules
