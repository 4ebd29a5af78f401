#include "BodyPattern.h"

#include <array>
#include <cmath>

namespace tavo::track {

namespace {

// A picture or template whose values spread by less than half a level under the body's pixels
// is flat: it matches nothing.
constexpr double kFlatVariance = 0.25;
// How far apart (Euclidean, in 0..255 levels of red, green and blue) the mean colours of the
// body's pixels may lie on the template and on a place that matches it.
constexpr double kColourTolerance = 60;
// How many times more or less a place's colours may spread under the body's pixels than the
// template's (blur halves a body's spread at most).
constexpr double kContrastRange = 2;
constexpr int kMaxChannels = 3;

// The innermost loop of the comparison, along one picture row.
void accumulateRow(const float* __restrict row, int n, float w, float wt, float* __restrict sumI,
                   float* __restrict sumII, float* __restrict sumTI) {
    for (int x = 0; x < n; ++x) {
        const float v = row[x];
        sumI[x] += w * v;
        sumII[x] += w * v * v;
        sumTI[x] += wt * v;
    }
}

// The weights of the four pixels around a point at fraction t between the middle two, for
// bicubic interpolation (the kernel OpenCV's INTER_CUBIC uses).
std::array<double, 4> cubicWeights(double t) {
    constexpr double a = -0.75;
    const double w0 = ((a * (t + 1) - 5 * a) * (t + 1) + 8 * a) * (t + 1) - 4 * a;
    const double w1 = ((a + 2) * t - (a + 3)) * t * t + 1;
    const double w2 = ((a + 2) * (1 - t) - (a + 3)) * (1 - t) * (1 - t) + 1;
    return {w0, w1, w2, 1 - w0 - w1 - w2};
}

} // namespace

BodyPattern::BodyPattern(const cv::Mat& templ, const cv::Mat& weights) {
    CV_Assert(templ.depth() == CV_32F && templ.channels() <= kMaxChannels);
    radius_ = templ.rows / 2;
    for (int y = 0; y < templ.rows; ++y)
        for (int x = 0; x < templ.cols; ++x) {
            const float w = weights.empty() ? 1.0f : weights.at<float>(y, x);
            if (w <= 0)
                continue;
            dx_.push_back(x - radius_);
            dy_.push_back(y - radius_);
            weight_.push_back(w);
            sumWeights_ += w;
        }
    const int n = templ.channels();
    channels_.resize(size_t(n));
    auto value = [&](size_t k, int c) {
        return templ.ptr<float>(dy_[k] + radius_)[(dx_[k] + radius_) * n + c];
    };
    for (int c = 0; c < n; ++c) {
        Channel& ch = channels_[size_t(c)];
        double sum = 0;
        for (size_t k = 0; k < weight_.size(); ++k)
            sum += weight_[k] * value(k, c);
        ch.mean = sumWeights_ > 0 ? sum / sumWeights_ : 0;
        for (size_t k = 0; k < weight_.size(); ++k) {
            ch.centred.push_back(float(value(k, c) - ch.mean));
            sumSquares_ += weight_[k] * double(ch.centred.back()) * ch.centred.back();
        }
    }
}

bool BodyPattern::flat() const {
    return sumSquares_ < kFlatVariance * sumWeights_ * double(channels_.size());
}

bool BodyPattern::Sample::alike() const {
    return colourDistance <= kColourTolerance && contrast >= 1 / kContrastRange &&
           contrast <= kContrastRange;
}

cv::Mat BodyPattern::Comparison::alike() const {
    cv::Mat near;
    cv::compare(colourDistance, kColourTolerance, near, cv::CMP_LE);
    return near & (contrast >= 1 / kContrastRange) & (contrast <= kContrastRange);
}

BodyPattern::Sample BodyPattern::fromSums(const double* sumI, const double* sumII,
                                          const double* sumTI, const double* offset) const {
    Sample s;
    double num = 0, variance = 0, distance = 0;
    for (size_t c = 0; c < channels_.size(); ++c) {
        const double mean = sumI[c] / sumWeights_;
        num += sumTI[c];
        variance += sumII[c] - mean * sumI[c];
        const double off = mean + offset[c] - channels_[c].mean;
        distance += off * off;
    }
    s.colourDistance = std::sqrt(distance);
    if (flat())
        return s;
    s.contrast = std::sqrt(std::max(variance, 0.0) / sumSquares_);
    if (variance >= kFlatVariance * sumWeights_ * double(channels_.size()))
        s.correlation = num / std::sqrt(variance * sumSquares_);
    return s;
}

BodyPattern::Comparison BodyPattern::compare(const cv::Mat& region, cv::Point first,
                                             cv::Size count) const {
    const size_t places = size_t(count.area());
    const size_t n = channels_.size();
    std::vector<cv::Mat> planes;
    cv::split(region, planes);
    // Per centre and channel: the weighted sums of the picture, of its squares, and of its
    // product with the centred template. Each channel is first centred on its mean over the
    // region, so that float sums keep enough digits. The pixel loop is outside, so that the
    // inner loop runs along a picture row.
    std::vector<float> sums(places * n * 3, 0.0f);
    double offsets[kMaxChannels] = {};
    for (size_t c = 0; c < n; ++c) {
        offsets[c] = cv::mean(planes[c])[0];
        planes[c] -= offsets[c];
        float* sumI = &sums[places * (3 * c)];
        for (size_t k = 0; k < weight_.size(); ++k) {
            const float w = weight_[k], wt = w * channels_[c].centred[k];
            for (int y = 0; y < count.height; ++y) {
                const float* row = planes[c].ptr<float>(first.y + y + dy_[k]) + first.x + dx_[k];
                const size_t at = size_t(y) * size_t(count.width);
                accumulateRow(row, count.width, w, wt, sumI + at, sumI + places + at,
                              sumI + 2 * places + at);
            }
        }
    }
    Comparison out;
    out.correlation.create(count, CV_32F);
    out.colourDistance.create(count, CV_32F);
    out.contrast.create(count, CV_32F);
    for (size_t i = 0; i < places; ++i) {
        double sI[kMaxChannels], sII[kMaxChannels], sTI[kMaxChannels];
        for (size_t c = 0; c < n; ++c) {
            const float* s = &sums[places * (3 * c)];
            sI[c] = s[i];
            sII[c] = s[places + i];
            sTI[c] = s[2 * places + i];
        }
        const Sample s = fromSums(sI, sII, sTI, offsets);
        const int y = int(i) / count.width, x = int(i) % count.width;
        out.correlation.at<float>(y, x) = float(s.correlation);
        out.colourDistance.at<float>(y, x) = float(s.colourDistance);
        out.contrast.at<float>(y, x) = float(s.contrast);
    }
    return out;
}

BodyPattern::Sample BodyPattern::sample(const cv::Mat& region, cv::Point2d centre) const {
    const int n = region.channels();
    const int baseX = int(std::floor(centre.x)), baseY = int(std::floor(centre.y));
    const cv::Rect needed(baseX - radius_ - 1, baseY - radius_ - 1, 2 * radius_ + 4,
                          2 * radius_ + 4);
    if (n != int(channels_.size()) || (needed & cv::Rect(0, 0, region.cols, region.rows)) != needed)
        return {};
    const std::array<double, 4> wx = cubicWeights(centre.x - baseX);
    const std::array<double, 4> wy = cubicWeights(centre.y - baseY);
    double sumI[kMaxChannels] = {}, sumII[kMaxChannels] = {}, sumTI[kMaxChannels] = {};
    const double offsets[kMaxChannels] = {};
    for (size_t k = 0; k < weight_.size(); ++k) {
        double v[kMaxChannels] = {};
        for (int j = 0; j < 4; ++j) {
            const float* row = region.ptr<float>(baseY + dy_[k] - 1 + j) + (baseX + dx_[k] - 1) * n;
            for (int i = 0; i < 4; ++i)
                for (int c = 0; c < n; ++c)
                    v[c] += wy[size_t(j)] * wx[size_t(i)] * row[i * n + c];
        }
        for (int c = 0; c < n; ++c) {
            sumI[c] += weight_[k] * v[c];
            sumII[c] += weight_[k] * v[c] * v[c];
            sumTI[c] += weight_[k] * channels_[size_t(c)].centred[k] * v[c];
        }
    }
    return fromSums(sumI, sumII, sumTI, offsets);
}

} // namespace tavo::track
