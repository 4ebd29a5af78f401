#pragma once

#include "film/FilmRate.h"
#include "film/FilmView.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <memory>

namespace tavo {

class FilmOpening;
class FilmSource;

// The film device behind the media player: one open film, the frame on screen and playback at
// the film's own rate. Positions are frame indexes, 0 being the first picture.
//
// Pictures are decoded by the film's view on a worker thread. A step or seek waits for its
// picture only as long as the device's patience (unlimited unless set); a picture that takes
// longer is pending and shown when it is ready, and position() stays on the picture on screen
// until then.
//
// Commands that need a film raise EMCIDeviceError "Kein MCI-Gerät geöffnet" when none is open.
// Other failures of step, seek, play, pause and stop are stored in error() and not raised. A
// step or seek to a picture that cannot be decoded stands on it with no picture on screen.
class FilmDevice : public QObject {
    Q_OBJECT

public:
    enum class Mode { NotOpen, Stopped, Playing, Paused };
    // Codes of error(): 0 means the last command succeeded.
    enum ErrorCode : int { NoError = 0, OutOfRange = 1, DecodeFailed = 2 };

    explicit FilmDevice(QObject* parent = nullptr);
    ~FilmDevice() override;

    // Closes the open film, then opens `absolutePath`, scaled down to fit `maxDisplaySize` if
    // that is given, and shows its first picture. Raises EMCIDeviceError with the back-end's
    // text ("Unbekannter Fehler-Code" if it has none) and leaves no film open on failure.
    //
    // The film is opened on a worker thread. An open that ends within the quiet period returns
    // like any blocking call. A longer one emits openTakesLong() and goes on while this
    // thread's event loop runs, reporting openProgress() until openFinished(); whoever shows
    // that keeps the user's input from the rest of the program, and may cancelOpen().
    void open(const QString& absolutePath, QSize maxDisplaySize = {});
    void close();
    // The running open fails with "Das Öffnen des Films wurde abgebrochen.".
    void cancelOpen();
    // 300 ms unless set; zero: every open goes through the event loop.
    void setQuietPeriod(std::chrono::milliseconds period) { quietPeriod_ = period; }

    bool isOpen() const { return view_.source() != nullptr; }
    // How long step() and seek() wait for their picture; negative: until it is there.
    void setPatience(std::chrono::milliseconds patience) { patience_ = patience; }
    // Whether a picture asked for is not on screen yet.
    bool pending() const { return view_.pending(); }
    // Waits until the picture asked for last is on screen.
    void waitShown() { view_.waitShown(std::chrono::milliseconds(-1)); }
    // Shows a preview near `position` (previewChanged()) without moving the film; the next step
    // or seek replaces it. Ends a playback.
    void preview(int32_t position);
    // Whether a preview is on screen instead of the picture of position().
    bool previewing() const { return previewing_; }
    // The pipeline, for tests that slow its decoding down.
    FilmView& view() { return view_; }
    Mode mode() const { return mode_; }
    bool canPlay() const { return isOpen() && length_ > 0; }
    int error() const { return error_; }

    // The frame the film stands on; 0 while no film is open. Never raises.
    int32_t position() const { return position_; }
    int32_t length() const;
    QSize displaySize() const { return displaySize_; }
    // The picture of position(); a null image when none is open or it cannot be decoded.
    const QImage& picture() const { return picture_; }
    // How the open film times its pictures; nothing known while no film is open.
    FilmRate filmRate() const;
    // The size of the film's own pictures, before any scaling to fit; empty with no film.
    QSize filmSize() const;
    // Width over height of one film pixel; 1 with no film.
    double pixelAspect() const;
    // The size the open film's pictures fit into `limit` at (see FilmSource::shownSizeWithin);
    // empty with no film.
    QSize shownSizeWithin(QSize limit) const;
    // The film's own pixels of `area` (film pixels) of the picture on screen, with offset() at
    // their top-left corner (see FilmSource::filmPixels); null while no film is open, outside
    // the picture or when it cannot be read. Never raises.
    QImage filmPixels(const QRect& area);

    // Moves by `frames` (negative: back), stopping at either end of the film. Ends a playback.
    void step(int32_t frames);
    // Shows frame `position`, clamped into the film. Ends a playback.
    void seek(int32_t position);
    // Plays from the current position to the end of the film; returns at once.
    void play();
    // Holds a playback where it stands; resume() goes on from there.
    void pause();
    void resume();
    // Ends a playback where it stands.
    void stop();

signals:
    // A preview stands on screen: picture `frame`, near the one asked for.
    void previewChanged(const QImage& picture, int frame);
    // The film's own pixels asked for by filmPixels() have become ready.
    void filmPixelsReady();
    // A new picture is on screen (a null image after close, or for a frame that cannot be
    // decoded).
    void pictureChanged(const QImage& picture);
    // Posted through the event loop whenever a playback has ended: at the film's end, or
    // because another command (seek, step, stop, close) ended it.
    void playbackEnded();
    // An open takes longer than the quiet period; progress follows until it has finished,
    // however it ends.
    void openTakesLong();
    void openProgress(int permille);
    void openFinished();

private:
    void requireFilm() const;
    std::unique_ptr<FilmSource> openSource(const QString& absolutePath, QSize maxDisplaySize,
                                           QImage* first);
    void waitWithEvents(FilmOpening& opening);
    // Common start of a step or seek: needs a film, clears the error, ends a playback;
    // false when the film has no picture to move to.
    bool prepareMove();
    bool show(int32_t index);
    void shown(int frame, const QImage& picture);
    void display(QImage image, int32_t index);
    // Where the film stands once the picture asked for last is on screen.
    int32_t destination() const { return pending() ? view_.target() : position_; }
    void endPlayback();
    void startClock();
    void tick();

    FilmView view_;
    FilmSource* source_ = nullptr; // the view's
    std::chrono::milliseconds patience_{-1};
    bool previewing_ = false;
    FilmOpening* opening_ = nullptr;
    std::chrono::milliseconds quietPeriod_{300};
    Mode mode_ = Mode::NotOpen;
    int error_ = NoError;
    int32_t position_ = 0;
    int32_t length_ = 0;
    double fps_ = 25.0;
    QSize displaySize_;
    QImage picture_;
    QTimer playTimer_;
    QElapsedTimer clock_;
    int32_t clockStart_ = 0;
};

} // namespace tavo
