/*
 * Turns change notices into paced writes of a recovery file. A notice sets pending_ and arms a
 * single-shot timer; poll then runs from the event loop and, once the gap allows, write takes a
 * fresh snapshot and leaves making its text to the writer. The result returns as a queued call,
 * and a failure marks the work pending again. With nothing unsaved, write discards the file
 * instead.
 */
#include "ui/document/Autosave.h"

#include "core/Errors.h"
#include "data/LatestFileWriter.h"
#include "data/MeasurementFile.h"
#include "data/RecoveryStore.h"

namespace tavo {

using std::chrono::steady_clock;

Autosave::Autosave(RecoveryStore& store,
                   std::function<std::optional<MeasurementSnapshot>()> unsaved, QObject* parent)
    : QObject(parent), store_(store), unsaved_(std::move(unsaved)),
      writer_(std::make_unique<LatestFileWriter>(
          [this](const QString&, const std::optional<QString>& error) {
              // By name: no slot object of ours is shared with the writer's thread.
              QMetaObject::invokeMethod(this, "writtenBy", Qt::QueuedConnection,
                                        Q_ARG(bool, error.has_value()),
                                        Q_ARG(QString, error.value_or(QString())));
          })),
      clock_([] { return steady_clock::now(); }) {
    setObjectName(QStringLiteral("Autosave"));
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &Autosave::poll);
}

Autosave::~Autosave() = default;

// A running timer is left alone, so a stream of changes cannot keep pushing the write back. With
// the last write at 0 ms, a change at 300 arms 700 ms and one at 600 adds nothing.
void Autosave::pointsChanged() {
    pending_ = true;
    if (!timer_.isActive())
        armFor(lastWrite_ ? *lastWrite_ + kGap - clock_() : steady_clock::duration::zero());
}

// Unlike a point change this restarts a timer already running, cutting its wait to zero; urgent_
// then lets poll skip the gap.
void Autosave::pageChanged() {
    pending_ = true;
    urgent_ = true;
    armFor(steady_clock::duration::zero());
}

void Autosave::poll() {
    if (!pending_)
        return;
    const steady_clock::time_point now = clock_();
    if (!urgent_ && lastWrite_ && now - *lastWrite_ < kGap) {
        armFor(*lastWrite_ + kGap - now);
        return;
    }
    write();
}

void Autosave::armFor(steady_clock::duration wait) {
    // Rounded up, since a timer firing a fraction early would find the gap not yet over: 0.4 ms
    // becomes 1, a negative wait 0.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    timer_.start(int(std::max<long long>(0, ms)));
}

void Autosave::write() {
    // Cleared first, because a failing claim below calls written, which sets pending_ again for
    // the retry.
    pending_ = false;
    urgent_ = false;
    timer_.stop();
    const std::optional<MeasurementSnapshot> measurement = unsaved_();
    if (!measurement) {
        discard();
        return;
    }
    lastWrite_ = clock_();
    try {
        store_.claim();
        // The text of a long measurement takes a while: the writer makes it.
        const QString file = store_.ownFile();
        writer_->write(file, [measurement = *measurement, file] {
            return measurementFileText(measurement, file);
        });
        fileWritten_ = true;
    } catch (const TavoError& error) {
        // A state folder that cannot be written costs the recovery, never the lesson.
        written(error.message());
    }
}

void Autosave::writtenBy(bool failed, const QString& why) {
    written(failed ? std::optional<QString>(why) : std::nullopt);
}

void Autosave::written(const std::optional<QString>& error) {
    if (!error) {
        if (failing_) {
            failing_ = false;
            emit working();
        }
        return;
    }
    if (!failing_) {
        failing_ = true;
        emit failed(*error);
    }
    // Tried again, with whatever the measurement is by then.
    pending_ = true;
    if (!timer_.isActive())
        armFor(kGap);
}

void Autosave::discard() {
    pending_ = false;
    urgent_ = false;
    timer_.stop();
    if (failing_) {
        failing_ = false;
        emit working();
    }
    if (!fileWritten_)
        return;
    // A write still under way must not bring the file back.
    writer_->wait();
    store_.release();
    fileWritten_ = false;
}

void Autosave::waitForDisk() {
    writer_->wait();
}

// Waits only for what the writer was given: a change still pending must go through poll first.
bool Autosave::onDiskAndReadable() {
    writer_->wait();
    try {
        readMeasurementFile(store_.ownFile());
        return true;
    } catch (const TavoError&) {
        return false;
    }
}

} // namespace tavo
