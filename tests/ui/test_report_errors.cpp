// The one way the program catches what an action throws: each kind of error in the words the
// user is told, the action ended where it threw, and the report made once the error is caught.

#include "core/Errors.h"
#include "ui/dialogs/ReportErrors.h"

#include <QtTest>
#include <exception>
#include <functional>
#include <new>
#include <stdexcept>

using namespace tavo;

// Runs runReportingErrors with a throwing action and a recording handler, then compares what the
// handler received with a table row. The data method supplies a number that selects the throw,
// along with the three strings expected in CaughtError. Flags and a counter captured by reference
// carry what happened inside the lambdas out to the final checks. A second test covers an action
// that returns normally.
class ReportErrorsTest : public QObject {
    Q_OBJECT

private slots:
    void eachKindOfError_data() {
        QTest::addColumn<int>("thrown");
        QTest::addColumn<QString>("kindName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("the program's own") << 0 << "EConvertError"
                                           << "'x' ist kein gültiger Gleitkommawert"
                                           << "'x' ist kein gültiger Gleitkommawert";
        QTest::newRow("lack of memory") << 1 << "EOutOfMemory"
                                        << "Zu wenig Arbeitsspeicher"
                                        << "Zu wenig Arbeitsspeicher";
        // Here text and message differ: text is the bare what() string, message puts "Interner
        // Fehler: " before it.
        QTest::newRow("a library's") << 2 << "Exception"
                                     << "kaputt"
                                     << "Interner Fehler: kaputt";
        QTest::newRow("anything else") << 3 << "Exception"
                                       << "Unbekannter interner Fehler"
                                       << "Unbekannter interner Fehler";
    }
    void eachKindOfError() {
        QFETCH(int, thrown);
        QFETCH(QString, kindName);
        QFETCH(QString, text);
        QFETCH(QString, message);
        bool ranOn = false;
        int reports = 0;
        // Starts true so that a handler that is never called fails the last check too.
        bool caughtWhileReporting = true;
        runReportingErrors(
            [&] {
                switch (thrown) {
                case 0:
                    throw EConvertError(text);
                case 1:
                    throw std::bad_alloc();
                case 2:
                    // The literal must match this row's text column; only case 0 throws the column
                    // itself.
                    throw std::runtime_error("kaputt");
                default:
                    throw 42;
                }
                ranOn = true;
            },
            [&](const CaughtError& error) {
                ++reports;
                // Null only once the catch block has been left, so a report made from inside it
                // would set this to true.
                caughtWhileReporting = std::current_exception() != nullptr;
                // A failed comparison leaves only this lambda; the checks after the call still
                // run.
                QCOMPARE(QString::fromLatin1(error.kindName), kindName);
                QCOMPARE(error.text, text);
                QCOMPARE(error.message, message);
            });
        QVERIFY(!ranOn);
        QCOMPARE(reports, 1);
        QVERIFY(!caughtWhileReporting);
    }

    // An action that ends well reports nothing.
    void noErrorNoReport() {
        bool ran = false;
        runReportingErrors([&] { ran = true; }, [](const CaughtError&) { QFAIL("reported"); });
        QVERIFY(ran);
    }
};

// Needs no GUI application, since no widget is created.
QTEST_GUILESS_MAIN(ReportErrorsTest)
#include "test_report_errors.moc"
