#pragma once

#include <QString>
#include <functional>

namespace tavo {

// An error an action threw, as the user is told of it.
struct CaughtError {
    // The name of its kind: the program's own kind, "EOutOfMemory", or "Exception" for any
    // other.
    const char* kindName;
    // Its own text: the program's German message, or what another error says of itself.
    QString text;
    // The German message for the error display: another error's text is called internal.
    QString message;
};

// Runs `action`. An error of any kind that it throws ends it there and is handed to `report`,
// once the error has been caught, so that a box shown there may run its own event loop.
void runReportingErrors(const std::function<void()>& action,
                        const std::function<void(const CaughtError&)>& report);

} // namespace tavo
