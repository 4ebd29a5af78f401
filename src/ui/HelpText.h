#pragma once

#include <QString>

namespace tavo {

// The German help text laid over the video, 74 lines separated by "\n".
QString helpText();

} // namespace tavo
