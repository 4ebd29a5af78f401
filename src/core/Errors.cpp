/*
 * Ends a message with a full stop by comparing its last character's code.
 */
#include "core/Errors.h"

namespace tavo {

QString errorDisplayText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

} // namespace tavo
