#pragma once

namespace tavo::bench {

// Each fit model over 2 000 noisy points as the diagram makes it on the GUI thread (start
// values, solver, standard errors): the median and the longest of 20 runs.
void measureFits();

} // namespace tavo::bench
