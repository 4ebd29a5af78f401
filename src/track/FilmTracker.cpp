#include "FilmTracker.h"

#include "BodyCentre.h"
#include "BodySize.h"
#include "BodySprite.h"
#include "BodyTracker.h"
#include "Prediction.h"
#include "SmearFit.h"
#include "StartLook.h"

#include <algorithm>
#include <cmath>
#include <deque>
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

// The square whose centre of mass places the body holds the ball and its smear: a ball of 7
// pixels radius smeared by a 1/60 s exposure at 35 pixels per picture reaches 14.3 pixels from
// its centre.
constexpr int kCentreRadius = 16;
// A picture serves as the scene without the body where the body stood at least this far away.
constexpr double kBodyGone = 2.0 * kCentreRadius;
// How many recorded pictures are kept for that, and how far the centre may lie from the place
// the template found.
constexpr size_t kKeptPictures = 4;
// Older pictures are kept where the body stood at least kSpacing from the last one kept: enough
// of them for a body that moves a pixel per picture to have cleared twice its square.
constexpr double kSpacing = 8;
constexpr size_t kSpacedPictures = 8;
constexpr double kMaxCentreShift = 3;
// How far the smear fit may move the place the template found; a fit that ends this near to
// the edge of its reach is not taken.
constexpr double kFitReach = 4;
constexpr double kReachEdge = 0.25;

// A background for the fit must be free of the body only where the body's smear lies: the
// ball's 7 pixels and half its smear, on each side.
constexpr double kSmearGone = 24;
// The smear lengths tried, as shares of the body's travel per picture: exposures up to half the
// time between pictures.
constexpr double kExposureShares[] = {0, 0.1, 0.2, 0.3, 0.4, 0.5};

// The template's square reaches a pixel beyond a larger body's edge, so that it holds the edge to
// match and little of what lies next to the body (another body touching it); it never shrinks
// below the default, which suits the bodies up to 9 pixels of radius it was measured on, and a
// body larger than this is looked at by its core.
constexpr int kLargestTemplateRadius = 24;

// A "yes" to a question makes places sure that are at most kTaughtMargin less sure than the
// confirmed one and lie within kTaughtReach of where the motion predicts them. A recorded place
// within kSamePlace of the one asked about is the pupil's "yes".
constexpr double kTaughtMargin = 0.05;
constexpr double kTaughtReach = 1.5;
constexpr double kSamePlace = 0.5;

} // namespace

Verdict verdictOf(double confidence) {
    if (confidence >= kSureConfidence)
        return Verdict::Sure;
    return confidence >= kDoubtConfidence ? Verdict::Doubtful : Verdict::Lost;
}

struct FilmTracker::Run {
    BodyTracker body{searchSettings()};
    StartLook look;

    // The body's place at the middle of the exposure: its look, smeared along its motion, laid
    // over a recorded picture it had left, fitted to the picture near where the template found it.
    std::optional<Smear> fitted(const QImage& picture, const QPointF& found,
                                bool* stopped = nullptr) const {
        const std::optional<BodySprite> sprite = look.against(picture, found);
        const std::vector<TrackPoint>& points = body.points();
        if (!sprite || points.empty())
            return std::nullopt;
        // The velocity at this picture, for a constant acceleration when three points are known.
        const QPointF last = points.back().position;
        QPointF velocity = found - last;
        if (points.size() >= 2)
            velocity = 1.5 * velocity - 0.5 * (last - points[points.size() - 2].position);
        const double speed = std::hypot(velocity.x(), velocity.y());
        std::vector<double> lengths;
        for (const double share : kExposureShares)
            lengths.push_back(share * speed);
        const QPointF motion = speed > 0 ? velocity / speed : QPointF(1, 0);
        const QImage* background = backgroundFor(found, 2 * StartLook::kRadius + lengths.back());
        if (!background)
            return std::nullopt;
        std::optional<Smear> smear = fitSmear(PictureView(picture), PictureView(*background),
                                              *sprite, found, motion, lengths, kFitReach);
        // A fit that ends at the edge of its reach was stopped there: the body lies farther
        // away (its motion turned), and the part of it the fit covers explains much of the
        // change all the same.
        if (smear && std::max(std::abs(smear->place.x() - found.x()),
                              std::abs(smear->place.y() - found.y())) >= kFitReach - kReachEdge) {
            if (stopped)
                *stopped = true;
            return std::nullopt;
        }
        return smear;
    }

    // The newest recorded picture on which the body stood at least `clear` away from `place`
    // (its smear and the fitted one cannot touch), else the one where it stood farthest away,
    // if that is far enough for the fit's own pixels. A body that stood nearer lies in the fit's
    // window as a change nothing explains, and the fitted smear would spread over it for free.
    const QImage* backgroundFor(const QPointF& place, double clear) const {
        const QImage* farthest = nullptr;
        double farthestAway = kSmearGone;
        for (const Kept* k : kept()) {
            const QPointF offset = k->second - place;
            const double away = std::hypot(offset.x(), offset.y());
            if (away >= clear)
                return &k->first;
            if (away >= farthestAway) {
                farthest = &k->first;
                farthestAway = away;
            }
        }
        return farthest;
    }

    // The newest recorded pictures (searched copies) with the body's place on each, newest last;
    // and older ones, spaced along the body's way, newest last: a body slower than its own size
    // per picture (slow motion, a slow cart) has left its place only on these.
    using Kept = std::pair<QImage, QPointF>;
    std::deque<Kept> recent, spaced;

    void keep(const QImage& picture, const QPointF& place) {
        recent.emplace_back(picture, place);
        if (recent.size() <= kKeptPictures)
            return;
        const Kept& oldest = recent.front();
        if (spaced.empty() || std::hypot(oldest.second.x() - spaced.back().second.x(),
                                         oldest.second.y() - spaced.back().second.y()) >= kSpacing)
            spaced.push_back(oldest);
        recent.pop_front();
        if (spaced.size() > kSpacedPictures)
            spaced.pop_front();
    }

    // All kept pictures, newest first.
    std::vector<const Kept*> kept() const {
        std::vector<const Kept*> all;
        for (auto it = recent.rbegin(); it != recent.rend(); ++it)
            all.push_back(&*it);
        for (auto it = spaced.rbegin(); it != spaced.rend(); ++it)
            all.push_back(&*it);
        return all;
    }

    // The place where the template found the body, moved to the centre of mass of the body's
    // difference from the newest recorded picture it had left; twice, the second time around
    // the first centre.
    QPointF centred(const QImage& picture, const QPointF& found) const {
        for (const Kept* it : kept()) {
            const QPointF away = it->second - found;
            if (std::hypot(away.x(), away.y()) < kBodyGone)
                continue;
            const PictureView with(picture), without(it->first);
            QPointF place = found;
            for (int round = 0; round < 2; ++round) {
                const std::optional<QPointF> c =
                    centreByChange(with, without, place, it->second, kCentreRadius);
                if (!c)
                    return found;
                place = *c;
            }
            const QPointF shift = place - found;
            return std::hypot(shift.x(), shift.y()) <= kMaxCentreShift ? place : found;
        }
        return found;
    }
};

FilmTracker::FilmTracker() : run_(std::make_unique<Run>()) {}

FilmTracker::~FilmTracker() = default;

StopReason FilmTracker::start(const QImage& picture, int frame, const QPointF& place,
                              const std::vector<QImage>& before) {
    if (picture.isNull())
        return StopReason::WeakMatch;
    shrink_ = std::max(1, int(std::lround(picture.width() / kSearchWidth)));
    taught_ = -1;
    lastFound_ = FoundPoint();
    lastSearched_ = QImage();
    run_->recent.clear();
    run_->spaced.clear();
    const QImage copy = searched(picture);
    std::vector<QImage> earlier;
    for (size_t i = 0; i < std::min<size_t>(2, before.size()) && before[i].size() == picture.size();
         ++i)
        earlier.push_back(searched(before[i]));
    run_->look.begin(copy, toSearched(place), std::move(earlier));
    const double radius = bodyRadius(copy, toSearched(place), kLargestTemplateRadius);
    run_->body.setTemplateRadius(std::clamp(
        int(std::lround(radius)), searchSettings().templateRadius, kLargestTemplateRadius));
    const StopReason stop = run_->body.start(copy, {{frame, toSearched(place)}});
    if (stop == StopReason::None)
        run_->keep(copy, toSearched(place));
    return stop;
}

FoundPoint FilmTracker::find(const QImage& picture, int frame) const {
    FoundPoint found = look(picture, frame);
    // What the pupil confirmed teaches: a place the motion predicts, as sure as the one confirmed,
    // needs no question.
    if (found.verdict == Verdict::Doubtful && taught_ > 0 &&
        found.confidence >= taught_ - kTaughtMargin) {
        const Prediction predicted = predictPosition(run_->body.points(), frame);
        const QPointF off = toSearched(found.place) - predicted.position;
        if (predicted.pointsUsed >= 3 && std::hypot(off.x(), off.y()) <= kTaughtReach)
            found.verdict = Verdict::Sure;
    }
    lastFound_ = found;
    return found;
}

FoundPoint FilmTracker::look(const QImage& picture, int frame) const {
    FoundPoint found;
    found.frame = frame;
    const QImage copy = searched(picture);
    // Where the motion says, when it is known: the smeared look alone finds the body there.
    std::optional<Smear> fromMotion;
    bool turned = false; // the fit there was stopped at the edge of its reach
    const Prediction predicted = predictPosition(run_->body.points(), frame);
    if (predicted.pointsUsed >= 3)
        fromMotion = run_->fitted(copy, predicted.position, &turned);
    if (fromMotion && fromMotion->explained >= kSureConfidence)
        return placed(found, *fromMotion);
    // Else where the template finds it, the smeared look placing it; or, where the template
    // finds nothing as good, where the motion says after all. A candidate the template finds
    // too weak to take is worth a question where the body's smeared look explains it.
    const TrackStep step = run_->body.find(copy, frame);
    const bool weak = step.stop == StopReason::WeakMatch && step.score > -1;
    if (step.stop == StopReason::None || weak) {
        const QPointF at = step.point.position;
        bool stopped = false;
        std::optional<Smear> smear = run_->fitted(copy, at, &stopped);
        double confidence = weak ? (smear ? std::min(smear->explained, kSureConfidence - 0.01) : -1)
                                 : (smear ? std::max(step.score, smear->explained) : step.score);
        QPointF place = smear ? smear->place : (stopped ? at : run_->centred(copy, at));
        // The motion turned (a collision, a bounce): the template's climb from the predicted
        // place may have settled on a side of the body. The body is looked for all around its
        // last place instead, and placed by its smeared look; failing that, the pupil is asked.
        if ((stopped || turned) && !fromMotion) {
            const TrackStep around = run_->body.find(copy, frame, false);
            bool aroundStopped = false;
            const std::optional<Smear> there =
                around.stop == StopReason::None
                    ? run_->fitted(copy, around.point.position, &aroundStopped)
                    : std::nullopt;
            if (there && (!smear || there->explained > smear->explained)) {
                smear = there;
                place = there->place;
                confidence = weak ? std::min(there->explained, kSureConfidence - 0.01)
                                  : std::max(around.score, there->explained);
            } else if (!smear) {
                confidence = std::min(confidence, kSureConfidence - 0.01);
            }
        }
        if ((!fromMotion || confidence >= fromMotion->explained) &&
            (!weak || verdictOf(confidence) != Verdict::Lost)) {
            found.place = toFilm(place);
            found.confidence = confidence;
            found.verdict = verdictOf(confidence);
            found.stop = found.verdict == Verdict::Lost ? StopReason::WeakMatch : StopReason::None;
            return found;
        }
    }
    if (fromMotion && verdictOf(fromMotion->explained) != Verdict::Lost)
        return placed(found, *fromMotion);
    found.confidence = step.score;
    found.stop = step.stop == StopReason::None ? StopReason::WeakMatch : step.stop;
    return found;
}

FoundPoint FilmTracker::placed(FoundPoint found, const Smear& smear) const {
    found.place = toFilm(smear.place);
    found.confidence = smear.explained;
    found.verdict = verdictOf(smear.explained);
    return found;
}

void FilmTracker::accept(const QImage& picture, int frame, const QPointF& place) {
    // The answer to a question: a "yes" teaches how sure a right place can look.
    if (lastFound_.frame == frame && lastFound_.verdict == Verdict::Doubtful) {
        const QPointF off = place - lastFound_.place;
        if (std::hypot(off.x(), off.y()) <= kSamePlace * shrink_)
            taught_ = lastFound_.confidence;
    }
    lastFound_ = FoundPoint();
    const QImage copy = searched(picture);
    run_->look.settle(copy, toSearched(place));
    run_->body.confirm(copy, {frame, toSearched(place)});
    run_->keep(copy, toSearched(place));
}

QImage FilmTracker::searched(const QImage& picture) const {
    if (shrink_ == 1 || picture.isNull())
        return picture;
    if (picture.cacheKey() == lastPicture_ && !lastSearched_.isNull())
        return lastSearched_;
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
    lastPicture_ = picture.cacheKey();
    lastSearched_ = out;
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
