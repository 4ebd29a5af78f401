#pragma once

#include <QString>

namespace tavo {

// The German help text laid over the video, its lines separated by "\n": the title, one part
// for each page, three empty lines, the closing lines with version and date, an empty line.
QString helpText();

} // namespace tavo
