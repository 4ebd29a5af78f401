/*
 * Checks how the program's language is chosen and put to use: picking one from the user's ordered
 * wishes and the languages at hand, finding those languages by the names of translation files, and
 * installing German so that Qt's own texts follow. The choice is tested as a plain function of two
 * lists, which keeps it independent of the machine's settings; one further test feeds it the real
 * system locale.
 */
#include "ui/UiLanguage.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavo;

class UiLanguageTest : public QObject {
    Q_OBJECT
private slots:
    // The user's languages as QLocale::uiLanguages() gives them from LANGUAGE, LC_ALL,
    // LC_MESSAGES or LANG, against the languages Tavo has.
    void choice_data() {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QString>("chosen");
        const QStringList deEn{"de", "en"};
        QTest::newRow("German desktop") << QStringList{"de-DE", "de-Latn-DE", "de"} << deEn << "de";
        QTest::newRow("Austrian German") << QStringList{"de-AT"} << deEn << "de";
        QTest::newRow("Swiss, underscore") << QStringList{"de_CH.UTF-8"} << deEn << "de";
        // C and POSIX name no language, so they count like an empty list and give German, not the
        // English that an untranslated language gets.
        QTest::newRow("no language: C") << QStringList{"C"} << deEn << "de";
        QTest::newRow("no language: C.UTF-8") << QStringList{"C.UTF-8"} << deEn << "de";
        QTest::newRow("no language: POSIX") << QStringList{"POSIX"} << deEn << "de";
        QTest::newRow("no language at all") << QStringList{} << deEn << "de";
        QTest::newRow("English") << QStringList{"en-US", "en-Latn-US", "en"} << deEn << "en";
        QTest::newRow("British English") << QStringList{"en-GB"} << deEn << "en";
        // A real language without a translation falls back to English: "pl" is not in {de, en}, so
        // the result is "en". Two rows further on "pl" is available and is chosen itself.
        QTest::newRow("Polish without translation") << QStringList{"pl-PL", "pl"} << deEn << "en";
        QTest::newRow("Turkish without translation") << QStringList{"tr-TR", "tr"} << deEn << "en";
        QTest::newRow("Polish with translation")
            << QStringList{"pl-PL", "pl"} << QStringList{"de", "en", "pl"} << "pl";
        // The list is in order of preference and is searched to its end before any fallback: "fr"
        // is passed over and "de" matches, so English is not used.
        QTest::newRow("French, then German") << QStringList{"fr", "fr-FR", "de"} << deEn << "de";
        QTest::newRow("French, then English") << QStringList{"fr", "en-GB"} << deEn << "en";
        // With neither the wished language nor English available, German is the last resort.
        QTest::newRow("Spanish, English missing")
            << QStringList{"es-ES"} << QStringList{"de"} << "de";
        QTest::newRow("English missing") << QStringList{"en-US"} << QStringList{"de"} << "de";
    }
    void choice() {
        QFETCH(QStringList, uiLanguages);
        QFETCH(QStringList, available);
        QFETCH(QString, chosen);
        QCOMPARE(chooseUiLanguage(uiLanguages, available), chosen);
    }

    // Run with LC_ALL and LANG set to C, C.UTF-8 or POSIX and LANGUAGE empty: the program
    // speaks German.
    void systemWithoutLanguageIsGerman() {
        // True for an unset variable as well as an empty one. Only LANGUAGE is checked here, so
        // LC_ALL and LANG must be set by whoever runs the test; with an English locale the choice
        // below would be "en".
        if (!qEnvironmentVariableIsEmpty("LANGUAGE"))
            QSKIP("LANGUAGE is set");
        QCOMPARE(chooseUiLanguage(QLocale::system().uiLanguages(), {"de", "en"}),
                 QStringLiteral("de"));
    }

    // A translation file tavo_<language>.qm adds its language; German is always there.
    void availableFromFiles() {
        QTemporaryDir first;
        QTemporaryDir second;
        // The files stay empty, as only their names count. "en" lies in both folders but is listed
        // once, other_fr.qm has the wrong prefix, tavo_tr.ts the wrong ending, and the folder
        // "none" does not exist and adds nothing.
        for (const QString& path : {first.filePath("tavo_en.qm"), first.filePath("tavo_pl.qm"),
                                    second.filePath("tavo_en.qm"), second.filePath("other_fr.qm"),
                                    second.filePath("tavo_tr.ts")}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(availableUiLanguages({first.path(), second.path(), first.filePath("none")}),
                 (QStringList{"de", "en", "pl"}));
    }

    // German brings Qt's own texts (standard buttons, file dialogs) in German.
    void germanQtTexts() {
        // Without a translator the source text comes back unchanged, which shows that the German
        // text below is due to the install call.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        QVERIFY(installUiLanguage(*QCoreApplication::instance(), QStringLiteral("de"), {}));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Abbrechen"));
    }
};

// Translators need only a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(UiLanguageTest)
#include "test_ui_language.moc"
