#include "SmearFit.h"

#include "HillClimb.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace tavo::track {

namespace {

// A pixel's squared difference from the model (summed over the channels) counts at most this
// much: about four times the film noise's.
constexpr double kMostPerPixel = 3 * 40.0 * 40.0;

// How much two colours (blue, green, red) differ: the squared difference, its part of equal
// change in all channels (brightness) in full, the rest (colour) at a quarter, because films keep
// colour at half the resolution, and a red ball's smear over a blue print comes out with its
// colours bled across the edges.
double difference(const cv::Vec3f& a, const cv::Vec3f& b) {
    const cv::Vec3d r = cv::Vec3d(a) - cv::Vec3d(b);
    const double grey = 0.114 * r[0] + 0.587 * r[1] + 0.299 * r[2];
    const cv::Vec3d colour = r - cv::Vec3d(grey, grey, grey);
    return 3 * grey * grey + 0.25 * colour.dot(colour);
}

// The smear's look drawn over a background colour.
cv::Vec3f drawnOver(const cv::Vec3f& background, const cv::Vec4f& drawn) {
    const float uncovered = 1 - drawn[3];
    return cv::Vec3f(background[0] * uncovered + drawn[0], background[1] * uncovered + drawn[1],
                     background[2] * uncovered + drawn[2]);
}

// The sprite smeared along `motion` over `length` pixels, padded so the smear fits; its centre
// moves by the padding.
struct Smeared {
    cv::Mat look;
    cv::Point2d centre;
};

Smeared smearOf(const BodySprite& sprite, const QPointF& motion, double length) {
    const int pad = int(std::ceil(length / 2)) + 2;
    const cv::Size size(sprite.look.cols + 2 * pad, sprite.look.rows + 2 * pad);
    // One copy per half pixel of travel, evenly spread over it.
    const int copies = std::max(1, int(std::ceil(2 * length)) + 1);
    Smeared out{cv::Mat::zeros(size, CV_32FC4), sprite.centre + cv::Point2d(pad, pad)};
    cv::Mat shifted;
    for (int k = 0; k < copies; ++k) {
        const double s = copies > 1 ? length * (double(k) / (copies - 1) - 0.5) : 0;
        const cv::Matx23d move(1, 0, pad + s * motion.x(), 0, 1, pad + s * motion.y());
        cv::warpAffine(sprite.look, shifted, move, size, cv::INTER_LINEAR, cv::BORDER_CONSTANT);
        out.look += shifted;
    }
    out.look /= copies;
    return out;
}

// The model's mismatch with the picture over a fixed window.
class Mismatch {
public:
    Mismatch(const cv::Mat& picture, const cv::Mat& background, const QPoint& corner)
        : picture_(picture), background_(background), corner_(corner) {}

    // The smear with its centre at `place`, on the window's pixels.
    cv::Mat drawn(const Smeared& smear, const QPointF& place) const {
        // Window pixel (i, j) is picture point corner + (i, j), the smear's point
        // centre + that - place.
        const cv::Matx23d map(1, 0, smear.centre.x + corner_.x() - place.x(), 0, 1,
                              smear.centre.y + corner_.y() - place.y());
        cv::Mat out;
        cv::warpAffine(smear.look, out, map, picture_.size(),
                       cv::INTER_CUBIC | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT);
        return out;
    }

    double at(const Smeared& smear, const QPointF& place) const {
        const cv::Mat drawn = this->drawn(smear, place);
        double sum = 0;
        for (int y = 0; y < drawn.rows; ++y) {
            const cv::Vec4f* d = drawn.ptr<cv::Vec4f>(y);
            const cv::Vec3f* p = picture_.ptr<cv::Vec3f>(y);
            const cv::Vec3f* b = background_.ptr<cv::Vec3f>(y);
            for (int x = 0; x < drawn.cols; ++x) {
                sum += std::min(difference(p[x], drawnOver(b[x], d[x])), kMostPerPixel);
            }
        }
        return sum;
    }

    // The share of the change from the background that the drawn smear explains, over the
    // pixels it covers for the most part: there the body hides what lies behind it, so a hand
    // that moved since the background was taken hardly counts, while a place without the body
    // leaves the drawn body itself unexplained.
    double explained(const cv::Mat& drawn) const {
        cv::Mat cover;
        cv::extractChannel(drawn, cover, 3);
        const cv::Mat inside = cover >= kMostlyCovered;
        double change = 0, left = 0;
        for (int y = 0; y < drawn.rows; ++y) {
            const cv::Vec4f* d = drawn.ptr<cv::Vec4f>(y);
            const cv::Vec3f* p = picture_.ptr<cv::Vec3f>(y);
            const cv::Vec3f* b = background_.ptr<cv::Vec3f>(y);
            for (int x = 0; x < drawn.cols; ++x) {
                if (!inside.at<uchar>(y, x))
                    continue;
                left += std::min(difference(p[x], drawnOver(b[x], d[x])), kMostPerPixel);
                change += std::min(difference(p[x], b[x]), kMostPerPixel);
            }
        }
        return change > 0 ? 1 - left / change : 0;
    }

private:
    // The cover from which on a pixel shows more of the body than of its background.
    static constexpr double kMostlyCovered = 0.5;
    cv::Mat picture_, background_;
    QPoint corner_;
};

// The place of least mismatch near `from` and within `reach` of it.
QPointF descend(const Mismatch& mismatch, const Smeared& smear, QPointF from, double reach,
                double* least) {
    const QPointF origin = from;
    auto fit = [&](const QPointF& p) {
        return std::abs(p.x() - origin.x()) > reach || std::abs(p.y() - origin.y()) > reach
                   ? -1e300
                   : -mismatch.at(smear, p);
    };
    double top = 0;
    const QPointF place = climbHill(fit, from, {1.0, 0.5, 0.25, 0.125}, 8, &top);
    *least = -top;
    return place;
}

} // namespace

std::optional<Smear> fitSmear(const PictureView& picture, const PictureView& background,
                              const BodySprite& sprite, const QPointF& start, const QPointF& motion,
                              const std::vector<double>& lengths, double reach) {
    if (lengths.empty() || picture.rect() != background.rect())
        return std::nullopt;
    double longest = 0;
    for (double l : lengths)
        longest = std::max(longest, l);
    const int half =
        std::max(sprite.look.cols, sprite.look.rows) / 2 + int(std::ceil(longest / 2 + reach)) + 1;
    const QRect window = picture.around(start, half);
    if (window.width() != 2 * half + 1 || window.height() != 2 * half + 1)
        return std::nullopt;
    const Mismatch mismatch(picture.colours(window), background.colours(window), window.topLeft());

    // The smear's length hardly moves its best place, which the smear keeps symmetric: the place
    // for a middle length first, then the length that fits best there, then the place again.
    double cost = 0;
    const QPointF first = descend(mismatch, smearOf(sprite, motion, lengths[lengths.size() / 2]),
                                  start, reach, &cost);
    Smear best;
    double least = 1e300;
    for (double length : lengths) {
        const double there = mismatch.at(smearOf(sprite, motion, length), first);
        if (there < least) {
            least = there;
            best.length = length;
        }
    }
    const Smeared smear = smearOf(sprite, motion, best.length);
    best.place = descend(
        mismatch, smear, first,
        reach - std::max(std::abs(first.x() - start.x()), std::abs(first.y() - start.y())), &cost);
    const cv::Mat drawn = mismatch.drawn(smear, best.place);
    best.explained = mismatch.explained(drawn);
    return best;
}

} // namespace tavo::track
