#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

namespace tavo::filmgen {

// How a film is written. The defaults give a small MPEG-1 film with open groups of pictures.
struct FilmOptions {
    QString format; // container ("mpeg", "avi", "mp4", "matroska"); empty: chosen by the file name
    QString codec = QStringLiteral("mpeg1video"); // libavcodec encoder name
    int width = 320;
    int height = 240;
    int fpsNum = 25; // nominal frame rate fpsNum / fpsDen
    int fpsDen = 1;
    int gopSize = 12;        // pictures from one key picture to the next
    int bFrames = 2;         // B pictures between reference pictures
    bool closedGop = false;  // open groups let B pictures refer back into the previous group
    int bitRate = 0;         // bits per second; 0: a modest rate for the picture size
    double startSeconds = 0; // presentation time of the first picture
    std::vector<int> frameDurationsMs; // non-empty: picture i lasts durations[i % size] ms
    int rotationDegrees = 0; // clockwise turn a player applies to show the picture upright
    int pixelWidth = 1;      // shape of a pixel, pixelWidth : pixelHeight (PAL DV's is 16 : 15)
    int pixelHeight = 1;
    QString preset; // speed preset of libx264 / libx265; empty: a fast one
    int crf = 23;   // constant rate factor of libx264 / libx265 when bitRate is 0
};

// Encodes pictures into a film file with libavcodec and libavformat.
// Every failure throws std::runtime_error with a German text.
class FilmWriter {
public:
    FilmWriter(const QString& path, const FilmOptions& options);
    ~FilmWriter();
    FilmWriter(const FilmWriter&) = delete;
    FilmWriter& operator=(const FilmWriter&) = delete;

    // Appends one picture; any size and format, it is converted to the film's size.
    void write(const QImage& picture);
    // Flushes the encoder and completes the file. Without it the file stays unfinished.
    void finish();
    int framesWritten() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// True when this FFmpeg build has the named encoder (libx265 may be missing).
bool encoderAvailable(const QString& codec);

} // namespace tavo::filmgen
