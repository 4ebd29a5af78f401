/*
 * Checks the CSV text made from a recording and what happens on disk when it is written. Rows
 * given as text are turned into numbers and appended to a session, which is then exported in one
 * of two forms and compared byte by byte: the spreadsheet form keeps each row's decimal separator
 * between semicolons, the GeoGebra form writes points between commas. The file tests work in
 * temporary folders and export onto existing, linked, locked or unreachable targets, then look at
 * the error text, the old content and stray temporaries.
 */
#include "core/Errors.h"
#include "core/MeasurementSession.h"
#include "data/CsvExport.h"
#include "data/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace tavo;

// Lets addColumn and QFETCH carry an ExportForm through Qt's meta-type system; the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(tavo::ExportForm)

namespace {

// The value a cell text of a recording with decimal separator `separator` stands for.
long double valueOf(QString text, QChar separator) {
    if (text.endsWith(QLatin1String("INF")))
        return text.startsWith('-') ? -INFINITY : INFINITY;
    if (text == QLatin1String("NAN"))
        return NAN;
    bool ok = false;
    const double value = text.replace(separator, QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        QTest::qFail(qPrintable("not a number: " + text), __FILE__, __LINE__);
    return value;
}

// A fresh recording of the given rows, each row's three values separated by "|" and written
// with the decimal separator they were recorded with.
void fill(MeasurementSession& session, const QStringList& rows, QChar separator = ',') {
    // Begins a new recording, so rows of an earlier fill are gone; a test that wants to add to the
    // rows appends to the session itself afterwards.
    session.startRecording();
    for (const QString& row : rows) {
        const QStringList cells = row.split(QLatin1Char('|'));
        RecordedPoint point;
        // value() gives an empty string for a missing cell instead of asserting, so a row with too
        // few cells is reported by valueOf as not a number.
        point.t = valueOf(cells.value(0), separator);
        point.x = valueOf(cells.value(1), separator);
        point.y = valueOf(cells.value(2), separator);
        point.decimalSeparator = separator;
        session.appendPoint(point);
    }
}

// A file that cannot be opened yields a marker text that matches no expected content, so the
// comparison fails and shows why.
QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

// The checks in here return from this helper only; the calling test goes on, with the failure
// recorded. The data is flushed when `file` goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Temporaries are recognised by their ".tavo-" prefix. Names with a leading dot are hidden on
// Unix, so without QDir::Hidden the list would be empty even if some were left.
QStringList leftovers(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".tavo-*")}, QDir::Files | QDir::Hidden);
}

// Turns the outcome into a text that can be compared: an export that wrongly succeeds gives "<no
// error>". Exceptions of other types pass through to the caller.
QString exportError(const MeasurementSession& session, const QString& path) {
    try {
        ExportMeasurements(session, ExportForm::Spreadsheet, path);
    } catch (const EInOutError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// Cannot be mistaken for an export, so an untouched file and a rewritten one differ from the first
// byte.
const QByteArray oldContent("old content that must survive\r\n");

} // namespace

// Qt Test runs each private slot as a test and feeds a slot from the one of the same name ending
// in _data, once per row.
class CsvExportTest : public QObject {
    Q_OBJECT
private slots:
    void text_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QChar>("separator"); // the rows' decimal separator when recorded
        QTest::addColumn<ExportForm>("form");
        QTest::addColumn<QByteArray>("bytes");
        // Both lists hold the same values and differ only in the separator, which is why one
        // expected GeoGebra text serves for both.
        const QStringList comma{"0,00|0,00|0,00", "0,04|6,50|4,50", "0,08|-5,00|-5,00"};
        const QStringList point{"0.00|0.00|0.00", "0.04|6.50|4.50", "0.08|-5.00|-5.00"};
        const QByteArray geoGebra("t/s,x/mm,y/mm\r\n0.00,0.00,0.00\r\n0.04,6.50,4.50\r\n"
                                  "0.08,-5.00,-5.00\r\n");
        const QChar c(','), p('.');
        QTest::newRow("spreadsheet ,")
            << comma << c << ExportForm::Spreadsheet
            << QByteArray("t/s;x/mm;y/mm\r\n0,00;0,00;0,00\r\n0,04;6,50;4,50\r\n"
                          "0,08;-5,00;-5,00\r\n");
        QTest::newRow("geogebra ,") << comma << c << ExportForm::GeoGebra << geoGebra;
        QTest::newRow("spreadsheet .")
            << point << p << ExportForm::Spreadsheet
            << QByteArray("t/s;x/mm;y/mm\r\n0.00;0.00;0.00\r\n0.04;6.50;4.50\r\n"
                          "0.08;-5.00;-5.00\r\n");
        QTest::newRow("geogebra .") << point << p << ExportForm::GeoGebra << geoGebra;
        // A recording without points still gives the header line with its line end.
        QTest::newRow("header only spreadsheet")
            << QStringList() << c << ExportForm::Spreadsheet << QByteArray("t/s;x/mm;y/mm\r\n");
        QTest::newRow("header only geogebra")
            << QStringList() << c << ExportForm::GeoGebra << QByteArray("t/s,x/mm,y/mm\r\n");
        // 123456790 does not come out with two decimals but with an exponent; its separator
        // follows the form like any other, while INF and NAN have none to replace.
        QTest::newRow("exponent and INF spreadsheet")
            << QStringList{"1,2345679E08|-INF|NAN"} << c << ExportForm::Spreadsheet
            << QByteArray("t/s;x/mm;y/mm\r\n1,2345679E08;-INF;NAN\r\n");
        QTest::newRow("exponent and INF geogebra")
            << QStringList{"1,2345679E08|-INF|NAN"} << c << ExportForm::GeoGebra
            << QByteArray("t/s,x/mm,y/mm\r\n1.2345679E08,-INF,NAN\r\n");
        // A separator without a byte of its own: the spreadsheet form writes a comma.
        QTest::newRow("separator outside Latin-1, spreadsheet")
            << QStringList{"0\u066b04|1|2"} << QChar(0x066b) << ExportForm::Spreadsheet
            << QByteArray("t/s;x/mm;y/mm\r\n0,04;1,00;2,00\r\n");
        QTest::newRow("separator outside Latin-1, geogebra")
            << QStringList{"0\u066b04|1|2"} << QChar(0x066b) << ExportForm::GeoGebra
            << QByteArray("t/s,x/mm,y/mm\r\n0.04,1.00,2.00\r\n");
        // U+00B7 is the single byte B7 in Latin-1 and is therefore kept. The expected text is cut
        // after each \xb7 because a hex escape takes in all hex digits that follow it, so "\xb704"
        // would be read as one character.
        QTest::newRow("one byte per character")
            << QStringList{"0\u00b704|1|2"} << QChar(0x00b7) << ExportForm::Spreadsheet
            << QByteArray("t/s;x/mm;y/mm\r\n0\xb7"
                          "04;1\xb7"
                          "00;2\xb7"
                          "00\r\n");
    }
    void text() {
        QFETCH(QStringList, rows);
        QFETCH(QChar, separator);
        QFETCH(ExportForm, form);
        QFETCH(QByteArray, bytes);
        MeasurementSession session;
        fill(session, rows, separator);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("daten.csv"));
        ExportMeasurements(session, form, path);
        QCOMPARE(readFile(path), bytes);
        // The file and the text made in memory must agree, so writing may neither add nor convert
        // a byte.
        QCOMPARE(ExportText(session, form), bytes);
    }

    // Rows recorded before and after a change of the regional settings keep their separators
    // in the spreadsheet form; the GeoGebra form writes a point for both.
    void mixedSeparators() {
        MeasurementSession session;
        fill(session, {"0,04|1,00|2,00"}, ',');
        // Appended without starting a new recording, so the first row stays. x and y are not set
        // and are expected as 0.00.
        RecordedPoint later;
        later.t = 0.08L;
        later.decimalSeparator = '.';
        session.appendPoint(later);
        QCOMPARE(ExportText(session, ExportForm::Spreadsheet),
                 QByteArray("t/s;x/mm;y/mm\r\n0,04;1,00;2,00\r\n0.08;0.00;0.00\r\n"));
        QCOMPARE(ExportText(session, ExportForm::GeoGebra),
                 QByteArray("t/s,x/mm,y/mm\r\n0.04,1.00,2.00\r\n0.08,0.00,0.00\r\n"));
    }

    void workedExampleIs65Bytes() {
        MeasurementSession session;
        fill(session, {"0,00|0,00|0,00", "0,04|6,50|4,50", "0,08|-5,00|-5,00"});
        // Header 13 characters, rows 14, 14 and 16, each plus two for the line end: 15 + 16 + 16 +
        // 18 = 65. The forms differ only in which characters they use, not in how many.
        QCOMPARE(ExportText(session, ExportForm::Spreadsheet).size(), 65);
        QCOMPARE(ExportText(session, ExportForm::GeoGebra).size(), 65);
    }

    void newRecordingReplacesTheOldFile() {
        MeasurementSession session;
        QStringList ten;
        for (int i = 0; i < 10; ++i)
            ten << QStringLiteral("%1|1|1").arg(i);
        fill(session, ten);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("daten.csv"));
        ExportMeasurements(session, ExportForm::Spreadsheet, path);
        // Ten rows and the header.
        QCOMPARE(readFile(path).count("\r\n"), 11);

        // The new text is shorter, 63 bytes after 175, so a file overwritten in place without
        // being cut would show a tail of old rows.
        fill(session, {"1|2|3", "4|5|6", "7|8|9"});
        ExportMeasurements(session, ExportForm::Spreadsheet, path);
        const QByteArray first = readFile(path);
        QCOMPARE(first, QByteArray("t/s;x/mm;y/mm\r\n1,00;2,00;3,00\r\n4,00;5,00;6,00\r\n"
                                   "7,00;8,00;9,00\r\n"));
        ExportMeasurements(session, ExportForm::Spreadsheet, path);
        QCOMPARE(readFile(path), first);
        QVERIFY(leftovers(dir.path()).isEmpty());
    }

    void replacedFileKeepsItsPermissions() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("daten.csv"));
        writeFile(path, oldContent);
        // 0640 is neither the 0600 usual for temporary files nor the 0644 that a umask of 022
        // gives, so a file with such default rights would not pass.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        MeasurementSession session;
        fill(session, {});
        ExportMeasurements(session, ExportForm::GeoGebra, path);
        struct stat info;
        QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
        // st_mode also holds the file type; the mask leaves just the permission bits.
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        QCOMPARE(readFile(path), QByteArray("t/s,x/mm,y/mm\r\n"));
    }

    void linkedFileIsWrittenThroughTheLink() {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real.csv"));
        const QString link = dir.filePath(QStringLiteral("link.csv"));
        writeFile(real, oldContent);
        QVERIFY(QFile::link(real, link));
        MeasurementSession session;
        fill(session, {});
        ExportMeasurements(session, ExportForm::Spreadsheet, link);
        // Both checks are needed: if the link itself were replaced by a plain file, real.csv would
        // keep its old content.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(real), QByteArray("t/s;x/mm;y/mm\r\n"));
    }

    void dialogSettings() {
        const ExportDialogSettings calc = ExportDialogSettingsFor(ExportForm::Spreadsheet);
        const ExportDialogSettings geo = ExportDialogSettingsFor(ExportForm::GeoGebra);
        QCOMPARE(calc.title, QStringLiteral("Messdaten nach Calc exportieren"));
        QCOMPARE(geo.title, QStringLiteral("Messdaten nach Geogebra exportieren"));
        QCOMPARE(calc.filter, QStringLiteral("Calc (*.csv)"));
        QCOMPARE(geo.filter, QStringLiteral("Geogebra (*.csv)"));
        for (const ExportDialogSettings& s : {calc, geo}) {
            QCOMPARE(s.defaultSuffix, QStringLiteral("csv"));
            QCOMPARE(s.initialDir, QStringLiteral("."));
        }
    }

    // Each failure names its cause, leaves an existing file as it was and no temporary behind.
    void failures_data() {
        // The kind selects the branch in failures() by its exact spelling. A row without a branch
        // there would export normally and end with "<no error>".
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder") << "missing folder"
                                        << "Ungültiger Dateiname";
        QTest::newRow("file as folder") << "file as folder"
                                        << "Ungültiger Dateiname";
        QTest::newRow("name of a folder") << "name of a folder"
                                          << "Dateizugriff verweigert";
        QTest::newRow("read-only file") << "read-only file"
                                        << "Dateizugriff verweigert";
        QTest::newRow("read-only folder") << "read-only folder"
                                          << "Dateizugriff verweigert";
        QTest::newRow("too many open files") << "too many open files"
                                             << "Zu viele geöffnete Dateien";
    }
    void failures() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        MeasurementSession session;
        fill(session, {"0,04|6,50|4,50"});
        QString folder = dir.path();
        QString path = dir.filePath(QStringLiteral("daten.csv"));
        // Tells whether daten.csv is the target or part of the target's path, and so has to be
        // found unchanged at the end.
        bool hasOldFile = true;
        writeFile(path, oldContent);

        std::vector<int> spareFds;
        rlimit savedLimit{};
        // Starts with the expected value so that the check further down also holds for the kinds
        // that never use up the descriptors.
        int openError = EMFILE;
        if (kind == "missing folder") {
            path = dir.filePath(QStringLiteral("fehlt/daten.csv"));
            hasOldFile = false;
        } else if (kind == "file as folder") {
            // daten.csv exists as a file, so the path uses it as if it were a folder.
            path = dir.filePath(QStringLiteral("daten.csv/daten.csv"));
        } else if (kind == "name of a folder") {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ordner.csv")));
            path = dir.filePath(QStringLiteral("ordner.csv"));
            hasOldFile = false;
        } else if (kind == "read-only file") {
            // POSIX allows a rename over a file whatever that file's own mode, provided the folder
            // is writable; the export is expected to refuse all the same.
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
        } else if (kind == "read-only folder") {
            if (::geteuid() == 0)
                QSKIP("root may write into any folder, so a read-only folder cannot be made here");
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        } else if (kind == "too many open files") {
            QVERIFY(::getrlimit(RLIMIT_NOFILE, &savedLimit) == 0);
            rlimit low = savedLimit;
            // Lowering just the soft limit keeps the loop short and lets an unprivileged process
            // raise it again afterwards.
            low.rlim_cur = 256;
            QVERIFY(::setrlimit(RLIMIT_NOFILE, &low) == 0);
            // Opens descriptors until the system refuses one, so that none is left for the export.
            for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
                spareFds.push_back(fd);
            // Read directly after the failed open, before another call can change errno.
            openError = errno;
        }

        const QString error = exportError(session, path);

        // Everything is put back before the first check, since a failed QCOMPARE leaves the
        // function at once. Reading the file and listing the folder need free descriptors, and
        // removing the temporary folder needs write permission on it.
        for (int fd : spareFds)
            ::close(fd);
        // Only the branch that lowered the limit fills this list; in the others savedLimit is
        // still zero and must not be set.
        if (!spareFds.empty())
            ::setrlimit(RLIMIT_NOFILE, &savedLimit);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        QCOMPARE(openError, EMFILE);
        QCOMPARE(error, message);
        if (hasOldFile)
            QCOMPARE(readFile(dir.filePath(QStringLiteral("daten.csv"))), oldContent);
        QVERIFY(leftovers(folder).isEmpty());
    }

    // A disk that fills up half-way: the error carries errno, the old file is kept whole.
    void diskFullKeepsTheOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("daten.csv"));
        writeFile(path, oldContent);
        int calls = 0;
        // Stands in for write(): the first call really writes half of its block and reports that
        // short count, the next one fails as a full disk does. The writing code thus has to
        // continue after a short write and then meet the error.
        const BlockWriter fillsUp = [&calls](int fd, const char* data, size_t size) -> ssize_t {
            if (++calls == 1)
                return ::write(fd, data, size / 2);
            errno = ENOSPC;
            return -1;
        };
        MeasurementSession session;
        fill(session, {"0,04|6,50|4,50"});
        try {
            ReplaceFileContents(path, ExportText(session, ExportForm::Spreadsheet), fillsUp);
            QFAIL("no EInOutError");
        } catch (const EInOutError& e) {
            // 28 is the value of ENOSPC on Linux.
            QCOMPARE(e.message(), QStringLiteral("E/A-Fehler 28"));
        }
        // One short write, one failure, and no further attempt after it.
        QCOMPARE(calls, 2);
        QCOMPARE(readFile(path), oldContent);
        QVERIFY(leftovers(dir.path()).isEmpty());
    }
};

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(CsvExportTest)
#include "test_csv_export.moc"
