#pragma once

#include "core/MeasurementSnapshot.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavo {

class LatestFileWriter;
class RecoveryStore;

// Keeps an unsaved measurement in this program's recovery file: after a change of the points at
// most once a second (changes in between wait and are written together), at once on a page
// change, always after the handler that made the change has ended (so the file holds the film
// where the handler left it). The file is written on a thread of its own.
class Autosave : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kGap{1000};

    // `unsaved` gives the measurement while it has unsaved points, and nothing otherwise (the
    // file is then removed).
    Autosave(RecoveryStore& store, std::function<std::optional<MeasurementSnapshot>()> unsaved,
             QObject* parent = nullptr);
    ~Autosave() override;

    // Tests drive the pace with their own clock.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    void pointsChanged();
    void pageChanged();
    // Writes what waits, once its second has passed (the timer calls it).
    void poll();
    // The measurement is saved or let go: the recovery file goes.
    void discard();
    // Returns once the file on disk is what was given last.
    void waitForDisk();
    // Waits for the disk, then reads the file back: true when it holds a measurement.
    bool onDiskAndReadable();

signals:
    // A write failed (the folder cannot be made, the disk is full …): told once, until a
    // write succeeds again (`working`). A failed write is tried again a second later.
    void failed(const QString& why);
    void working();

private:
    void armFor(std::chrono::steady_clock::duration wait);
    void write();
    void written(const std::optional<QString>& error);
    // The writer's answer, posted from its thread.
    Q_INVOKABLE void writtenBy(bool failed, const QString& why);

    RecoveryStore& store_;
    std::function<std::optional<MeasurementSnapshot>()> unsaved_;
    std::unique_ptr<LatestFileWriter> writer_;
    Clock clock_;
    QTimer timer_;
    bool pending_ = false;
    bool urgent_ = false;
    bool fileWritten_ = false;
    bool failing_ = false;
    std::optional<std::chrono::steady_clock::time_point> lastWrite_;
};

} // namespace tavo
