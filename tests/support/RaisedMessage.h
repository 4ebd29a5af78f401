#pragma once

// The message of the error a command raises, for tests that check both that it raises and what
// it says: a command that raises nothing gives a null string, which no expected text equals.

#include "core/Errors.h"

#include <QString>
#include <functional>

namespace tavo::testing {

template <typename Error = TavoError> QString raisedMessage(const std::function<void()>& command) {
    try {
        command();
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

} // namespace tavo::testing
