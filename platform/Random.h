// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <random>

// A source of the program's random draws.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Takes a fresh seed.
    virtual void Reseed() = 0;
    // An integer from 0 to n - 1, every value equally likely; 0 when n is 0 or 1 (or below).
    virtual int Draw(int n) = 0;
};

// The program's generator: std::mt19937_64 seeded by a seed function, the clock by default
// (tests pass a fixed seed instead).
class MersenneRandom final : public RandomSource {
public:
    explicit MersenneRandom(std::function<std::uint64_t()> seed);
    MersenneRandom();

    void Reseed() override;
    int Draw(int n) override;

private:
    std::function<std::uint64_t()> seed_;
    std::mt19937_64 engine_;
};

// The high-resolution monotonic clock's count, in nanoseconds.
std::uint64_t ClockSeed();

// The source behind the draws; SetRandomSource(nullptr) puts the clock-seeded generator
// back. The installed source stays owned by the caller.
RandomSource& Random();
void SetRandomSource(RandomSource* source);

// Shorthands with the platform's names: a fresh seed (from the clock, for the program's
// own generator) and the draw R(n).
void Randomize();
int RandomInt(int n);
