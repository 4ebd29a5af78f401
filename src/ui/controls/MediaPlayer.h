#pragma once

#include "film/FilmDevice.h"
#include "ui/controls/VideoPanel.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>

namespace tavo {

class MediaBarButton;

enum class MediaButton { Play, Pause, Stop };

// The media player: a bar of three buttons (Play, Pause, Stop) over the film device, showing
// the film's picture in its display panel. The buttons enable and disable themselves by the
// device's state. Positions are frame indexes.
class TMediaPlayer : public QWidget {
    Q_OBJECT

public:
    explicit TMediaPlayer(QWidget* parent = nullptr);
    ~TMediaPlayer() override;

    // The film Open() opens; a relative name is resolved against the current folder.
    QString FileName;
    // How many frames Step() and Back() move; a tenth of the length after Open().
    int32_t Frames = 0;

    // Closes the open film, then opens FileName. On failure raises EMCIDeviceError and leaves
    // no film open. An open that takes longer than a moment shows its progress, and can be
    // cancelled there; a cancelled open fails like any other.
    void Open();
    // How long an open may take before its progress shows (tests set zero: at once).
    void SetOpenQuietPeriod(std::chrono::milliseconds period) { device_.setQuietPeriod(period); }
    void Close();
    bool IsOpen() const { return device_.isOpen(); }

    // How long a move waits for its picture before it goes on in the background (the picture is
    // then shown when it is ready); negative: until it is there.
    static constexpr std::chrono::milliseconds DefaultPatience{20};
    void SetPatience(std::chrono::milliseconds patience) { device_.setPatience(patience); }
    // Test seam: each picture of a move is decoded this much slower.
    void SetDecodeDelay(std::chrono::milliseconds delay) { device_.view().setDecodeDelay(delay); }
    // Whether the picture on screen is not yet the one the film moves to: a move's picture is
    // still being decoded, or a preview stands in for it.
    bool Pending() const { return device_.pending() || device_.previewing(); }
    // Whether a preview stands in the panel.
    bool ShowsPreview() const { return device_.previewing(); }
    // Runs `action` at once when nothing is pending; else holds it and runs it, through the
    // guard, once the picture moved to is on screen. Held actions run in the order they came,
    // each after the picture the one before moved to.
    void WhenShown(std::function<void()> action);
    // Waits until the picture moved to is on screen (for a caller that needs it at once).
    void WaitShown();
    // Shows a preview near `position` (marked as such in the panel); Position() stays.
    void Preview(int32_t position);

    // The frame whose picture is on screen; 0 while no film is open. Never raises.
    int32_t Position() const { return device_.position(); }
    // The frame whose picture is on screen: Position(), but raises EMCIDeviceError naming the
    // frame when its picture could not be read.
    int32_t ShownPosition() const;
    // Shows that frame (clamped into the film) and ends a playback. Like Step() and Back(), it
    // raises EMCIDeviceError naming the frame it arrived at when that picture cannot be read;
    // the film then stands on that frame with an empty panel.
    void SetPosition(int32_t position);
    int32_t Length() const { return device_.length(); }
    void Step();
    void Back();
    void Play();
    // Holds a playback, or lets a held one go on.
    void Pause();
    void Stop();

    // The panel that shows the picture; a film opened later is scaled down to fit it.
    void SetDisplay(VideoPanel* display);
    VideoPanel* Display() const { return display_; }

    // How the open film times its pictures (nothing known while none is open).
    FilmRate Rate() const { return device_.filmRate(); }
    // The size of the film's own pictures, and their pixels of `area` around a point of the
    // picture on screen (see FilmDevice::filmPixels). Never raise.
    QSize FilmSize() const { return device_.filmSize(); }
    double PixelAspect() const { return device_.pixelAspect(); }
    QSize ShownSizeWithin(QSize limit) const { return device_.shownSizeWithin(limit); }
    // The absolute path of the film opened last (file dialogs may have moved the current
    // folder since).
    const QString& OpenPath() const { return openPath_; }
    // The size the pictures are shown at; empty with no film.
    QSize DisplaySize() const { return device_.displaySize(); }
    QImage FilmPixels(const QRect& area) { return device_.filmPixels(area); }

    // The device's error code of the last command, 0 for success. Never raised.
    int Error() const { return device_.error(); }

    // Runs each button's activation (the clicked signal and the action); the window passes
    // its error guard so that a failing action reaches the error display. Without a guard an
    // error of the action is dropped.
    using Guard = std::function<void(const std::function<void()>&)>;
    void SetGuard(Guard guard) { guard_ = std::move(guard); }

    static constexpr int BarWidth = 85;
    static constexpr int BarHeight = 30;

signals:
    // A preview stands in the panel (Preview()).
    void previewShown();
    // The film's own pixels asked for by FilmPixels() that were not ready are ready now.
    void filmPixelsReady();
    // A button is activated, before its own action; a receiver that sets doDefault to false
    // skips the action. Receivers must be connected directly.
    void clicked(tavo::MediaButton button, bool& doDefault);
    // The device has told that a playback ended.
    void notified();
    // Another picture is shown (a null one after the film was closed, or for a frame whose
    // picture cannot be read).
    void pictureShown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class MediaBarButton;

    void raiseIfUnreadable() const;
    void activate(MediaButton button);
    void runAction(MediaButton button);
    void setButtons(bool play, bool pause, bool stop);
    void deviceNotified();
    void showPicture(const QImage& picture);
    void runHeld();
    // Runs a move; a picture it waits for that cannot be read raises here, one shown later is
    // reported through the guard.
    void move(const std::function<void()>& command);
    void repaintButtons();
    MediaBarButton* button(MediaButton which) const { return buttons_[int(which)]; }

    FilmDevice device_;
    QString openPath_;
    Guard guard_;
    QPointer<VideoPanel> display_;
    std::array<MediaBarButton*, 3> buttons_{};
    std::deque<std::function<void()>> held_;
    bool runningHeld_ = false;
    bool moving_ = false;
    MediaButton focused_ = MediaButton::Play;
};

} // namespace tavo
