// SPDX-License-Identifier: GPL-3.0-or-later
#include "Measure.h"

#include "platform/Paths.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <sys/inotify.h>
#include <unistd.h>

double Samples::Percentile(double p) const
{
    if (values_.empty())
        return 0;
    std::vector<double> sorted = values_;
    std::sort(sorted.begin(), sorted.end());
    // Of 4 samples the median is rank ceil(2.0) = 2, the lower middle one, not an average; of 10,
    // the 99th percentile is rank 10, the largest.
    const auto rank = static_cast<size_t>(std::ceil(p / 100.0 * double(sorted.size())));
    // Percentile 0 gives rank 0, raised to 1 so that the index does not wrap below zero.
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

OpenCounter::OpenCounter(const QString& path)
{
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0 ||
        ::inotify_add_watch(fd_, NativePath(path).constData(), IN_OPEN | IN_CLOSE_NOWRITE) < 0)
        throw std::runtime_error("inotify: cannot watch " + path.toStdString());
}

OpenCounter::~OpenCounter()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int OpenCounter::Take()
{
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        // The descriptor is non-blocking, so a drained queue ends the loop with -1 instead of
        // waiting for another open.
        if (n <= 0)
            break;
        for (ssize_t pos = 0; pos < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + pos);
            if (event->mask & IN_OPEN)
                ++opens;
            // Events vary in length: len counts the name bytes after the fixed header.
            pos += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    return opens;
}
