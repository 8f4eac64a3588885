#pragma once

// The platform's Math.random and Math.floor. Each player has its own
// generator, seeded by its host, so a seeded run replays exactly; the game's
// Math.random draws from the active player's.

#include <cstdint>

namespace rt {

class Random {
public:
    explicit Random(uint64_t seed) { reseed(seed); }
    void reseed(uint64_t seed);
    // A number from 0 up to but not including 1.
    double next();

private:
    uint64_t state_[4];
};

namespace Math {
double random();
double floor(double x);
} // namespace Math

} // namespace rt
