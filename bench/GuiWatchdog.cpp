/*
 * Measures how long the GUI thread goes without returning to its event loop. A precise timer ticks
 * on that thread, and a late tick reveals the block before it. guiBlockOf() wraps this around one
 * queued action, and runEvents() keeps the loop turning for a set time.
 */
#include "GuiWatchdog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>

namespace tavo::bench {

GuiWatchdog::GuiWatchdog() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    connect(&timer_, &QTimer::timeout, this, &GuiWatchdog::tick);
}

void GuiWatchdog::start() {
    clock_.start();
    // Zero is the moment of the restarted clock, so a block before the first tick counts too.
    lastNs_ = 0;
    longestNs_ = 0;
    timer_.start();
}

void GuiWatchdog::tick() {
    const qint64 now = clock_.nsecsElapsed();
    // Ticks at 5 ms and 47 ms record a gap of 42 ms.
    longestNs_ = std::max(longestNs_, now - lastNs_);
    lastNs_ = now;
}

double GuiWatchdog::longestMs() const {
    // Includes the gap still open, since a block that has just ended may not have been followed by
    // a tick yet.
    return double(std::max(longestNs_, clock_.nsecsElapsed() - lastNs_)) / 1e6;
}

void GuiWatchdog::stop() {
    timer_.stop();
}

void runEvents(int ms) {
    QTimer wake; // waiting for events never outlasts the time given
    wake.start(2);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

double guiBlockOf(const std::function<void()>& action, const std::function<bool()>& done,
                  int settleMs, int limitMs, bool* finished) {
    GuiWatchdog watchdog;
    watchdog.start();
    bool acted = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            action();
            acted = true;
        },
        Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    bool ended = false;
    while (clock.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // done() is not asked before the action has run, so a condition that already holds cannot
        // end the wait early.
        if (acted && done()) {
            ended = true;
            break;
        }
    }
    if (ended)
        runEvents(settleMs);
    // Read before stop(): the clock runs on without ticks, and the idle time would look like a
    // block.
    const double block = watchdog.longestMs();
    watchdog.stop();
    if (finished)
        *finished = ended;
    return block;
}

} // namespace tavo::bench
