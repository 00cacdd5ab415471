// What the benchmarks measure on the UI thread: how late a 10 ms timer runs while work goes on,
// and an event loop that runs until a condition holds.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>

// Processor time the calling thread has used so far.
inline double ThreadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A 10 ms timer on this thread's event loop for as long as the object lives: its worst lateness
// and how many ticks came more than 50 ms late.
class TimerLateness {
public:
    TimerLateness() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const double late = static_cast<double>(sinceLast_.nsecsElapsed()) / 1e6 - 10.0;
            worst_ = std::max(worst_, late);
            overLimit_ += late > 50.0 ? 1 : 0;
            ++ticks_;
            sinceLast_.restart();
        });
        sinceLast_.start();
        timer_.start(10);
    }
    double worstMs() const { return worst_; }
    int ticksOver50Ms() const { return overLimit_; }
    int ticks() const { return ticks_; }

private:
    QTimer timer_;
    QElapsedTimer sinceLast_;
    double worst_ = 0;
    int overLimit_ = 0;
    int ticks_ = 0;
};

// Runs the event loop until done() holds, looking every `everyMs` milliseconds.
inline void LoopUntil(const std::function<bool()>& done, int everyMs = 5) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    poll.start(everyMs);
    loop.exec();
}
