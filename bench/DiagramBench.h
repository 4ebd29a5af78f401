#pragma once

namespace tavo::bench {

// The diagram window's update after one point is added to 2 000 (the data handed to the shown
// charts, not their paint), on the GUI thread: with the fits of old, and with a damped
// oscillation fitted to x(t), the velocities and the angle about a pivot shown. The median and
// the longest of 20 added points.
void measureDiagramUpdate();

} // namespace tavo::bench
