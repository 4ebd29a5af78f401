#pragma once

#include "core/BodyMotion.h"

#include <QPointF>
#include <vector>

namespace tavo {

class MeasurementSession;

// One body's samples for the derived series: each recorded point's t, with x and y taken from
// its place in film pixels in the session's current calibration (finer than the table's values
// of a press, which are whole panel pixels). The last point of the body on a picture counts.
std::vector<BodySample> SamplesOfBody(const MeasurementSession& session, int body);

} // namespace tavo
