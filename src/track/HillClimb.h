#pragma once

#include <QPointF>
#include <functional>
#include <initializer_list>

namespace tavo::track {

// The highest point of `score` near `start`: for each of `steps` (largest first), along x and
// then y, uphill a step at a time (at most `moves` steps) until the middle is the highest, then
// to the top of the parabola through the last three values where that is higher still. A
// parabola through whole steps alone is biased wherever the score is not symmetric about its top.
// `top` receives the score there.
QPointF climbHill(const std::function<double(const QPointF&)>& score, QPointF start,
                  std::initializer_list<double> steps, int moves, double* top = nullptr);

} // namespace tavo::track
