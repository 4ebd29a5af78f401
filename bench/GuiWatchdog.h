#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace tavo::bench {

// Watches the GUI thread's event loop as a user feels it: a timer on that thread ticks every
// millisecond, and the longest gap between two ticks (or from the last tick to the end) is the
// longest time the thread was busy with one thing and could not repaint or take input.
class GuiWatchdog : public QObject {
public:
    GuiWatchdog();

    void start();
    // The longest block since start(), in wall-clock milliseconds; the watch goes on.
    double longestMs() const;
    void stop();

private:
    void tick();

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
    qint64 longestNs_ = 0;
};

// Posts `action` into the event loop, as a user's input arrives, and lets the loop run until
// `done()` holds (checked after every event batch) and then `settleMs` more, or until `limitMs`
// have passed. Gives the longest block of the GUI thread meanwhile; `*finished` (may be null)
// tells whether `done()` came true.
double guiBlockOf(const std::function<void()>& action, const std::function<bool()>& done,
                  int settleMs = 30, int limitMs = 30000, bool* finished = nullptr);

// Lets the event loop run for `ms` milliseconds.
void runEvents(int ms);

} // namespace tavo::bench
