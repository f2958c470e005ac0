// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Random.h"

#include <chrono>

namespace {
RandomSource* current = nullptr;

MersenneRandom& ClockRandom()
{
    static MersenneRandom random;
    return random;
}
} // namespace

MersenneRandom::MersenneRandom(std::function<std::uint64_t()> seed) : seed_(std::move(seed))
{
    Reseed();
}

MersenneRandom::MersenneRandom() : MersenneRandom(ClockSeed) {}

void MersenneRandom::Reseed()
{
    // The 64-bit engine takes the whole seed as it is, so seeds that differ only high up
    // differ too; a seed sequence would cost more than all of a random load's draws.
    engine_.seed(seed_());
}

int MersenneRandom::Draw(int n)
{
    if (n <= 1)
        return 0;
    // The distribution rejects the engine's excess values, so there is no modulo bias.
    std::uniform_int_distribution<int> uniform(0, n - 1);
    return uniform(engine_);
}

std::uint64_t ClockSeed()
{
    // Nanosecond ticks: two clicks never share a seed.
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

RandomSource& Random()
{
    return current ? *current : ClockRandom();
}

void SetRandomSource(RandomSource* source)
{
    current = source;
}

void Randomize()
{
    Random().Reseed();
}

int RandomInt(int n)
{
    return Random().Draw(n);
}
