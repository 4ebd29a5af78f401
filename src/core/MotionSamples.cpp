/*
 * Collects one body's points in a map keyed by frame, so samples come out in ascending frame
 * order, whatever the recording order.
 */
#include "core/MotionSamples.h"

#include "core/MeasurementSession.h"

#include <map>

namespace tavo {

std::vector<BodySample> SamplesOfBody(const MeasurementSession& session, int body) {
    std::map<int32_t, BodySample> byFrame;
    for (const RecordedPoint& point : session.points()) {
        if (point.body != body)
            continue;
        const QPointF lengths = session.lengthsAt(point.place);
        // Assignment overwrites, where insert would keep the frame's earlier point.
        byFrame[point.frame] = {point.frame, double(point.t), lengths.x(), lengths.y()};
    }
    std::vector<BodySample> samples;
    samples.reserve(byFrame.size());
    for (const auto& [frame, sample] : byFrame)
        samples.push_back(sample);
    return samples;
}

} // namespace tavo
