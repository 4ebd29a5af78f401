#pragma once

#include <opencv2/core.hpp>
#include <vector>

namespace tavo::track {

// The body's look as the search compares it: the template's pixels that count, each with its
// weight, every channel's weighted mean taken away. Compared with a picture by normalised
// cross-correlation in which each pixel counts with its weight; a place matches only where its
// weighted mean colour lies near the template's and its colours spread about as much, because
// the correlation takes each channel's mean away and divides by the spread: a green leaf lit
// like a red ball, or a faint reddish texture shaded like it, would otherwise match it.
class BodyPattern {
public:
    // `templ`: a (2 radius + 1)² float patch with one or three channels; `weights`: one float
    // channel of the same size (0 .. 1; empty: all 1).
    BodyPattern(const cv::Mat& templ, const cv::Mat& weights);

    int radius() const { return radius_; }

    // The comparison at one place.
    struct Sample {
        double correlation = -1;   // -1 where the picture or the template is flat
        double colourDistance = 0; // of the weighted mean colour from the template's (Euclidean)
        double contrast = 0;       // the picture's weighted spread over the template's
        bool alike() const;        // colour and spread are the template's
        // The correlation where colour and spread are alike, else -1.
        double score() const { return alike() ? correlation : -1; }
    };
    // The comparison at every centre of the `count` block whose first centre is pixel `first` of
    // `region` (float, same channels, holding each centre's whole square): one float per centre.
    struct Comparison {
        cv::Mat correlation, colourDistance, contrast;
        cv::Mat alike() const; // 8-bit mask
    };
    Comparison compare(const cv::Mat& region, cv::Point first, cv::Size count) const;
    // The comparison with `region` interpolated bicubically, centred on the sub-pixel point
    // `centre` of `region` (which must hold the square and two pixels more around it).
    Sample sample(const cv::Mat& region, cv::Point2d centre) const;

private:
    struct Channel {
        std::vector<float> centred; // template value minus the channel's weighted mean
        double mean = 0;
    };
    // The sample from a place's weighted sums per channel (of the picture minus `offset`, its
    // square, its product with the centred template).
    Sample fromSums(const double* sumI, const double* sumII, const double* sumTI,
                    const double* offset) const;
    bool flat() const;

    int radius_ = 0;
    std::vector<int> dx_, dy_;  // the counting pixels' offsets from the centre
    std::vector<float> weight_; // and their weights
    std::vector<Channel> channels_;
    double sumWeights_ = 0;
    double sumSquares_ = 0; // weighted sum of the centred values' squares over all channels
};

} // namespace tavo::track
