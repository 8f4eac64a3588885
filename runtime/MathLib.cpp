/*
 * Implements the player's random generator as xoshiro256**, with its four state words filled by
 * splitmix from one seed. Math::random reads the active player's generator and returns 0 when no
 * player is active.
 */
#include "runtime/MathLib.h"

#include "runtime/Player.h"

#include <cmath>

namespace rt {

namespace {

uint64_t splitmix(uint64_t& x)
{
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

// xoshiro256**: small, fast, and the same numbers on every platform.
void Random::reseed(uint64_t seed)
{
    for (auto& s : state_)
        s = splitmix(seed);
}

double Random::next()
{
    uint64_t result = rotl(state_[1] * 5, 7) * 9;
    uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    // The top 53 bits scaled by 2^-53 give a multiple of 2^-53 from 0 up to but not including 1.
    return double(result >> 11) * 0x1.0p-53;
}

double Math::random()
{
    Player* player = Player::active();
    return player ? player->random().next() : 0.0;
}

double Math::floor(double x)
{
    return std::floor(x);
}

} // namespace rt
