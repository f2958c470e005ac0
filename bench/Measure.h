// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>
#include <vector>

// Times of one kind of operation, in seconds.
class Samples {
public:
    void Add(double seconds) { values_.push_back(seconds); }
    bool Empty() const { return values_.empty(); }
    // The p-th percentile (0..100), nearest rank.
    double Percentile(double p) const;
    double Median() const { return Percentile(50); }

private:
    std::vector<double> values_;
};

// Seconds taken by f().
template <typename F> double TimeOf(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Counts how often a file is opened, from the kernel's side (inotify), so that the number
// of reads an operation makes is observed rather than assumed. Closes are watched too:
// inotify merges an event with an identical one still queued, so opens alone would fold.
class OpenCounter {
public:
    explicit OpenCounter(const QString& path);
    ~OpenCounter();
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    // The opens since the counter was made or last asked.
    int Take();

private:
    int fd_ = -1;
};
