#pragma once

// What a program error raised by an action says, for tests that check the message as well as
// the kind (QVERIFY_THROWS_EXCEPTION checks the kind only).

#include "core/Errors.h"

#include <QString>

namespace tavo::testing {

// The message of the error of kind `Kind` that `action` raises; "<no error>" when it raises
// none. An error of another kind leaves the action's caller (and fails the test).
template <typename Kind = TavoError, typename Action> QString raisedMessage(Action&& action) {
    try {
        action();
    } catch (const Kind& error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

} // namespace tavo::testing
