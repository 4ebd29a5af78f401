/*
 * Runs an action, sorts what it throws into one error record by the handler that catches it, and
 * hands that record on; an action that returns normally reports nothing.
 */
#include "ui/dialogs/ReportErrors.h"

#include "core/Errors.h"

#include <QCoreApplication>
#include <new>
#include <optional>

namespace tavo {

void runReportingErrors(const std::function<void()>& action,
                        const std::function<void(const CaughtError&)>& report) {
    std::optional<CaughtError> caught;
    try {
        action();
        return;
    } catch (const TavoError& error) {
        // The record keeps only the pointer from kindName(), so that text has to outlive the
        // exception.
        caught = CaughtError{error.kindName(), error.message(), error.message()};
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its handler must come before the general
        // one.
        const QString text =
            QCoreApplication::translate("tavo::ReportErrors", "Zu wenig Arbeitsspeicher");
        caught = CaughtError{"EOutOfMemory", text, text};
    } catch (const std::exception& error) {
        const QString text = QString::fromLocal8Bit(error.what());
        caught = CaughtError{
            "Exception", text,
            QCoreApplication::translate("tavo::ReportErrors", "Interner Fehler: %1").arg(text)};
    } catch (...) {
        const QString text =
            QCoreApplication::translate("tavo::ReportErrors", "Unbekannter interner Fehler");
        caught = CaughtError{"Exception", text, text};
    }
    report(*caught);
}

} // namespace tavo
