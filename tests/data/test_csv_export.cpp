#include "core/Errors.h"
#include "data/CsvExport.h"
#include "data/MeasurementTable.h"
#include "data/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace tavo;

Q_DECLARE_METATYPE(tavo::ExportForm)

namespace {

// Header row plus the given rows, each row's three cells separated by "|".
void fill(MeasurementTable& table, const QStringList& rows) {
    table.ResetMeasurementTable();
    for (const QString& row : rows) {
        const QStringList cells = row.split(QLatin1Char('|'));
        const int32_t index = table.AppendMeasurementRow();
        for (int col = 0; col < cells.size(); ++col)
            table.SetCell(col, index, cells[col]);
    }
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList leftovers(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".tavo-*")}, QDir::Files | QDir::Hidden);
}

QString exportError(const MeasurementTable& table, const QString& path) {
    try {
        ExportMeasurementTable(table, ExportForm::Spreadsheet, path);
    } catch (const EInOutError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

const QByteArray oldContent("old content that must survive\r\n");

} // namespace

class CsvExportTest : public QObject {
    Q_OBJECT
private slots:
    void text_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<ExportForm>("form");
        QTest::addColumn<QByteArray>("bytes");
        const QStringList comma{"0,00|0,00|0,00", "0,04|6,50|4,50", "0,08|-5,00|-5,00"};
        const QStringList point{"0.00|0.00|0.00", "0.04|6.50|4.50", "0.08|-5.00|-5.00"};
        const QByteArray geoGebra("t/s,x/mm,y/mm\r\n0.00,0.00,0.00\r\n0.04,6.50,4.50\r\n"
                                  "0.08,-5.00,-5.00\r\n");
        QTest::newRow("spreadsheet ,")
            << comma << ExportForm::Spreadsheet
            << QByteArray("t/s;x/mm;y/mm\r\n0,00;0,00;0,00\r\n0,04;6,50;4,50\r\n"
                          "0,08;-5,00;-5,00\r\n");
        QTest::newRow("geogebra ,") << comma << ExportForm::GeoGebra << geoGebra;
        QTest::newRow("spreadsheet .")
            << point << ExportForm::Spreadsheet
            << QByteArray("t/s;x/mm;y/mm\r\n0.00;0.00;0.00\r\n0.04;6.50;4.50\r\n"
                          "0.08;-5.00;-5.00\r\n");
        QTest::newRow("geogebra .") << point << ExportForm::GeoGebra << geoGebra;
        QTest::newRow("header only spreadsheet")
            << QStringList() << ExportForm::Spreadsheet << QByteArray("t/s;x/mm;y/mm\r\n");
        QTest::newRow("header only geogebra")
            << QStringList() << ExportForm::GeoGebra << QByteArray("t/s,x/mm,y/mm\r\n");
        QTest::newRow("exponent and INF geogebra")
            << QStringList{"1,2345679E08|-INF|NAN"} << ExportForm::GeoGebra
            << QByteArray("t/s,x/mm,y/mm\r\n1.2345679E08,-INF,NAN\r\n");
        QTest::newRow("unwritten cells") << QStringList{"0,04"} << ExportForm::Spreadsheet
                                         << QByteArray("t/s;x/mm;y/mm\r\n0,04;;\r\n");
        QTest::newRow("other separator kept")
            << QStringList{"0\u066b04|1|2"} << ExportForm::GeoGebra
            << QByteArray("t/s,x/mm,y/mm\r\n0?04,1,2\r\n");
        QTest::newRow("one byte per character")
            << QStringList{"\u00e4|\u00fc|x"} << ExportForm::Spreadsheet
            << QByteArray("t/s;x/mm;y/mm\r\n\xe4;\xfc;x\r\n");
    }
    void text() {
        QFETCH(QStringList, rows);
        QFETCH(ExportForm, form);
        QFETCH(QByteArray, bytes);
        MeasurementTable table;
        fill(table, rows);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("daten.csv"));
        ExportMeasurementTable(table, form, path);
        QCOMPARE(readFile(path), bytes);
        QCOMPARE(ExportText(table, form), bytes);
    }

    void workedExampleIs65Bytes() {
        MeasurementTable table;
        fill(table, {"0,00|0,00|0,00", "0,04|6,50|4,50", "0,08|-5,00|-5,00"});
        QCOMPARE(ExportText(table, ExportForm::Spreadsheet).size(), 65);
        QCOMPARE(ExportText(table, ExportForm::GeoGebra).size(), 65);
    }

    void newRecordingReplacesTheOldFile() {
        MeasurementTable table;
        QStringList ten;
        for (int i = 0; i < 10; ++i)
            ten << QStringLiteral("%1|1|1").arg(i);
        fill(table, ten);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("daten.csv"));
        ExportMeasurementTable(table, ExportForm::Spreadsheet, path);
        QCOMPARE(readFile(path).count("\r\n"), 11);

        fill(table, {"a|b|c", "d|e|f", "g|h|i"});
        ExportMeasurementTable(table, ExportForm::Spreadsheet, path);
        const QByteArray first = readFile(path);
        QCOMPARE(first, QByteArray("t/s;x/mm;y/mm\r\na;b;c\r\nd;e;f\r\ng;h;i\r\n"));
        ExportMeasurementTable(table, ExportForm::Spreadsheet, path);
        QCOMPARE(readFile(path), first);
        QVERIFY(leftovers(dir.path()).isEmpty());
    }

    void replacedFileKeepsItsPermissions() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("daten.csv"));
        writeFile(path, oldContent);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        MeasurementTable table;
        fill(table, {});
        ExportMeasurementTable(table, ExportForm::GeoGebra, path);
        struct stat info;
        QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        QCOMPARE(readFile(path), QByteArray("t/s,x/mm,y/mm\r\n"));
    }

    void linkedFileIsWrittenThroughTheLink() {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real.csv"));
        const QString link = dir.filePath(QStringLiteral("link.csv"));
        writeFile(real, oldContent);
        QVERIFY(QFile::link(real, link));
        MeasurementTable table;
        fill(table, {});
        ExportMeasurementTable(table, ExportForm::Spreadsheet, link);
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
        MeasurementTable table;
        fill(table, {"0,04|6,50|4,50"});
        QString folder = dir.path();
        QString path = dir.filePath(QStringLiteral("daten.csv"));
        bool hasOldFile = true;
        writeFile(path, oldContent);

        std::vector<int> spareFds;
        rlimit savedLimit{};
        int openError = EMFILE;
        if (kind == "missing folder") {
            path = dir.filePath(QStringLiteral("fehlt/daten.csv"));
            hasOldFile = false;
        } else if (kind == "file as folder") {
            path = dir.filePath(QStringLiteral("daten.csv/daten.csv"));
        } else if (kind == "name of a folder") {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ordner.csv")));
            path = dir.filePath(QStringLiteral("ordner.csv"));
            hasOldFile = false;
        } else if (kind == "read-only file") {
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
        } else if (kind == "read-only folder") {
            if (::geteuid() == 0)
                QSKIP("root may write into any folder, so a read-only folder cannot be made here");
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        } else if (kind == "too many open files") {
            QVERIFY(::getrlimit(RLIMIT_NOFILE, &savedLimit) == 0);
            rlimit low = savedLimit;
            low.rlim_cur = 256;
            QVERIFY(::setrlimit(RLIMIT_NOFILE, &low) == 0);
            for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
                spareFds.push_back(fd);
            openError = errno;
        }

        const QString error = exportError(table, path);

        for (int fd : spareFds)
            ::close(fd);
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
        const BlockWriter fillsUp = [&calls](int fd, const char* data, size_t size) -> ssize_t {
            if (++calls == 1)
                return ::write(fd, data, size / 2);
            errno = ENOSPC;
            return -1;
        };
        MeasurementTable table;
        fill(table, {"0,04|6,50|4,50"});
        try {
            ReplaceFileContents(path, ExportText(table, ExportForm::Spreadsheet), fillsUp);
            QFAIL("no EInOutError");
        } catch (const EInOutError& e) {
            QCOMPARE(e.message(), QStringLiteral("E/A-Fehler 28"));
        }
        QCOMPARE(calls, 2);
        QCOMPARE(readFile(path), oldContent);
        QVERIFY(leftovers(dir.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(CsvExportTest)
#include "test_csv_export.moc"
