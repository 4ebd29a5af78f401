// Exports onto a real disk that is full or mounted read-only: a small tmpfs mounted by the test.
// Only a process allowed to mount (root) can make one; elsewhere the rows are skipped and the
// same causes are covered through the export's injectable writer and file permissions.

#include "core/Errors.h"
#include "core/MeasurementSession.h"
#include "data/CsvExport.h"
#include "support/RaisedMessage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

using namespace tavo;
using tavo::testing::raisedMessage;

namespace {

const QByteArray kOldContent = "t/s;x/mm;y/mm\r\n0,04;1,00;2,00\r\n";

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(fehlt)");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A recording long enough not to fit into what is left on the small disk.
void fillLongRecording(MeasurementSession& session) {
    session.startRecording();
    for (int i = 0; i < 4000; ++i) {
        RecordedPoint point;
        point.t = i * 0.04L;
        point.x = 123.45L;
        point.y = -67.89L;
        point.decimalSeparator = ',';
        session.appendPoint(point);
    }
}

// Fills the disk behind `folder` up to its last byte.
bool fillDisk(const QString& folder) {
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    const QByteArray block(512, 'x');
    while (filler.write(block) > 0) {
    }
    while (filler.write(block.left(1)) > 0) {
    }
    return true;
}

} // namespace

class ExportFaultsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString disk_;
    bool mounted_ = false;

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        disk_ = dir_.filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(disk_));
        if (::mount("tmpfs", QFile::encodeName(disk_).constData(), "tmpfs", 0, "size=64k") != 0) {
            QSKIP(qPrintable(QStringLiteral("kein tmpfs einhängbar: %1").arg(strerror(errno))));
        }
        mounted_ = true;
    }
    void cleanup() {
        if (mounted_) {
            ::umount2(QFile::encodeName(disk_).constData(), MNT_DETACH);
            mounted_ = false;
        }
    }

    void faultyDisk_data() {
        QTest::addColumn<bool>("hasOldFile");
        QTest::addColumn<bool>("readOnly"); // else the disk is full
        QTest::addColumn<QString>("message");
        QTest::newRow("full disk, old file") << true << false << "E/A-Fehler 28";
        QTest::newRow("full disk, new file") << false << false << "E/A-Fehler 28";
        QTest::newRow("read-only disk, old file") << true << true << "Dateizugriff verweigert";
        QTest::newRow("read-only disk, new file") << false << true << "Dateizugriff verweigert";
    }

    // The export names the cause, keeps an old file whole and leaves nothing else on the disk.
    void faultyDisk() {
        QFETCH(bool, hasOldFile);
        QFETCH(bool, readOnly);
        QFETCH(QString, message);
        const QString path = QDir(disk_).filePath(QStringLiteral("daten.csv"));
        if (hasOldFile) {
            QVERIFY(writeFile(path, kOldContent));
        }
        if (readOnly) {
            QVERIFY(::mount("tmpfs", QFile::encodeName(disk_).constData(), "tmpfs",
                            MS_REMOUNT | MS_RDONLY, "size=64k") == 0);
        } else {
            QVERIFY(fillDisk(disk_));
        }
        const QStringList before =
            QDir(disk_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        MeasurementSession session;
        fillLongRecording(session);
        QCOMPARE(raisedMessage<EInOutError>(
                     [&] { ExportMeasurements(session, ExportForm::Spreadsheet, path); }),
                 message);
        QCOMPARE(readFile(path), hasOldFile ? kOldContent : QByteArray("(fehlt)"));
        QCOMPARE(QDir(disk_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 before);
    }
};

QTEST_GUILESS_MAIN(ExportFaultsTest)
#include "test_export_faults.moc"
