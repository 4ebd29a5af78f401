/*
 * Pins the texts and kinds of the error classes and the two arithmetic helpers that raise them. A
 * data table drives the display text, while the division and float cases call the helpers directly
 * and check first which exception type comes out, then the German message it carries. The cases
 * share no state, so their order does not matter.
 */
#include "core/Errors.h"
#include "core/ExtendedMath.h"
#include "support/RaisedMessage.h"

#include <QtTest>
#include <cfloat>

using namespace tavo;
using tavo::testing::raisedMessage;

class ErrorsTest : public QObject {
    Q_OBJECT
private slots:
    // In these rows a period is added exactly when the last character's code lies above that of
    // '.' itself: letters, digits, ':' and '?' get one, while a blank, '!', quotes, ')', ',', '-'
    // and '.' stay as they are.
    void displayText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Kein MCI-Gerät geöffnet"
                                << "Kein MCI-Gerät geöffnet.";
        QTest::newRow("digit") << "E/A-Fehler 28"
                               << "E/A-Fehler 28.";
        QTest::newRow("colon") << "Fehler:"
                               << "Fehler:.";
        QTest::newRow("question") << "Sicher?"
                                  << "Sicher?.";
        QTest::newRow("umlaut") << "Gleitkommaüberlauf"
                                << "Gleitkommaüberlauf.";
        QTest::newRow("period") << "Ende."
                                << "Ende.";
        QTest::newRow("bang") << "Initialisierung unvollständig!"
                              << "Initialisierung unvollständig!";
        QTest::newRow("paren") << "x (y)"
                               << "x (y)";
        // Only the last character counts: the quotes further in change nothing, and the final t
        // brings the period.
        QTest::newRow("quote") << "'abc' ist kein gültiger Integerwert"
                               << "'abc' ist kein gültiger Integerwert.";
        QTest::newRow("trailing quote") << "Wert 'x'"
                                        << "Wert 'x'";
        QTest::newRow("double quote") << "Datei \"a\""
                                      << "Datei \"a\"";
        QTest::newRow("comma") << "a,"
                               << "a,";
        QTest::newRow("minus") << "a-"
                               << "a-";
        QTest::newRow("blank") << "a "
                               << "a ";
        // With no last character to judge, the text stays empty instead of becoming a lone period.
        QTest::newRow("empty") << ""
                               << "";
    }
    void displayText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(errorDisplayText(message), shown);
    }

    void errorKindsCarryNameAndMessage() {
        const EMCIDeviceError error(messages::noDevice());
        // Read through the base reference, so kindName() must still name the derived class, and
        // what() must give the same message as UTF-8.
        const TavoError& asBase = error;
        QCOMPARE(QString(asBase.kindName()), QString("EMCIDeviceError"));
        QCOMPARE(asBase.message(), QString("Kein MCI-Gerät geöffnet"));
        QCOMPARE(QString::fromUtf8(asBase.what()), QString("Kein MCI-Gerät geöffnet"));
        QCOMPARE(QString(EZeroDivide(QString()).kindName()), QString("EZeroDivide"));
    }

    void checkedDivide() {
        // The tavo:: is needed: inside this class the bare name finds the test method, not the
        // helper.
        QCOMPARE(tavo::checkedDivide(25.0L, 25.0L), 1.0L);
        QCOMPARE(tavo::checkedDivide(-5.0L, 25.0L), -0.2L);
        QVERIFY_THROWS_EXCEPTION(EZeroDivide, tavo::checkedDivide(1.0L, 0.0L));
        QVERIFY_THROWS_EXCEPTION(EZeroDivide, tavo::checkedDivide(-1.0L, 0.0L));
        // The dividend picks the kind: 0 / 0 is an invalid operation, any other value tested over
        // 0 a division by zero.
        QVERIFY_THROWS_EXCEPTION(EInvalidOp, tavo::checkedDivide(0.0L, 0.0L));
        QCOMPARE(raisedMessage<EInvalidOp>([] { tavo::checkedDivide(0.0L, 0.0L); }),
                 QString("Ungültige Gleitkommaoperation"));
        QCOMPARE(raisedMessage<EZeroDivide>([] { tavo::checkedDivide(2.0L, 0.0L); }),
                 QString("Gleitkommadivision durch Null"));
    }

    void storeAsFloat() {
        QCOMPARE(tavo::storeAsFloat(0.5L), 0.5f);
        QCOMPARE(tavo::storeAsFloat(static_cast<long double>(FLT_MAX)), FLT_MAX);
        // Too small for any float: this becomes 0 without an exception, unlike the overflow below.
        QCOMPARE(tavo::storeAsFloat(1e-50L), 0.0f);
        // FLT_MAX is about 3.4e38, so 1e39 is out of range in either direction.
        QVERIFY_THROWS_EXCEPTION(EOverflow, tavo::storeAsFloat(1e39L));
        QVERIFY_THROWS_EXCEPTION(EOverflow, tavo::storeAsFloat(-1e39L));
        QCOMPARE(raisedMessage<EOverflow>([] { tavo::storeAsFloat(1e300L); }),
                 QString("Gleitkommaüberlauf"));
    }
};

QTEST_APPLESS_MAIN(ErrorsTest)
#include "test_errors.moc"
