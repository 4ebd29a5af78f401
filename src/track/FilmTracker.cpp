#include "FilmTracker.h"

#include "BodyTracker.h"

#include <cmath>
#include <opencv2/imgproc.hpp>

namespace tavo::track {

namespace {

// The width the search works at: wider films are shrunk by a whole factor to about this.
constexpr double kSearchWidth = 640;

// The tracker's lengths, in pixels of the searched copy.
TrackerSettings searchSettings() {
    TrackerSettings s;
    // A thrown or dropped body moves up to about 60 pixels of a 640 pixel film per picture.
    s.firstMargin = 60;
    s.minScore = kDoubtConfidence;
    return s;
}

} // namespace

Verdict verdictOf(double confidence) {
    if (confidence >= kSureConfidence)
        return Verdict::Sure;
    return confidence >= kDoubtConfidence ? Verdict::Doubtful : Verdict::Lost;
}

struct FilmTracker::Run {
    BodyTracker body{searchSettings()};
};

FilmTracker::FilmTracker() : run_(std::make_unique<Run>()) {}

FilmTracker::~FilmTracker() = default;

StopReason FilmTracker::start(const QImage& picture, int frame, const QPointF& place) {
    if (picture.isNull())
        return StopReason::WeakMatch;
    shrink_ = std::max(1, int(std::lround(picture.width() / kSearchWidth)));
    return run_->body.start(searched(picture), {{frame, toSearched(place)}});
}

FoundPoint FilmTracker::find(const QImage& picture, int frame) const {
    FoundPoint found;
    found.frame = frame;
    const TrackStep step = run_->body.find(searched(picture), frame);
    found.confidence = step.score;
    found.stop = step.stop;
    if (step.stop != StopReason::None)
        return found;
    found.place = toFilm(step.point.position);
    found.verdict = verdictOf(step.score);
    if (found.verdict == Verdict::Lost)
        found.stop = StopReason::WeakMatch;
    return found;
}

void FilmTracker::accept(const QImage& picture, int frame, const QPointF& place) {
    run_->body.confirm(searched(picture), {frame, toSearched(place)});
}

QImage FilmTracker::searched(const QImage& picture) const {
    if (shrink_ == 1 || picture.isNull())
        return picture;
    const QImage rgb = picture.format() == QImage::Format_RGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width() / shrink_, h = rgb.height() / shrink_;
    const cv::Mat in(h * shrink_, w * shrink_, CV_8UC4, const_cast<uchar*>(rgb.constBits()),
                     size_t(rgb.bytesPerLine()));
    QImage out(w, h, QImage::Format_RGB32);
    cv::Mat outMat(h, w, CV_8UC4, out.bits(), size_t(out.bytesPerLine()));
    // A whole factor: each pixel is the mean of its square of film pixels.
    cv::resize(in, outMat, outMat.size(), 0, 0, cv::INTER_AREA);
    return out;
}

// Searched pixel i covers film pixels shrink i .. shrink i + shrink - 1; its centre lies
// halfway between them.
QPointF FilmTracker::toSearched(const QPointF& film) const {
    const double half = (shrink_ - 1) / 2.0;
    return (film - QPointF(half, half)) / shrink_;
}

QPointF FilmTracker::toFilm(const QPointF& searched) const {
    const double half = (shrink_ - 1) / 2.0;
    return searched * shrink_ + QPointF(half, half);
}

} // namespace tavo::track
