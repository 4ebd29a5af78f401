// Undo and redo of recording clicks in the measurement session: which points are left, which
// picture the film goes back to, when redo is dropped, and what an export then writes.

#include "core/MeasurementSession.h"
#include "data/CsvExport.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavo;

namespace {

// A calibrated session with its recording set up: axes at x 100 and y 300, 1 mm per pixel,
// t = 0 on frame 20, 10 pictures per second.
void setUpRecording(MeasurementSession& session) {
    const std::pair<ClickModeValue, QPoint> presses[] = {
        {cmXAxis, {0, 300}}, {cmYAxis, {100, 0}}, {cmMin, {0, 0}}, {cmMax, {0, 100}}};
    for (const auto& [mode, pixel] : presses) {
        session.armClick(mode);
        session.placeCalibrationPoint(pixel);
    }
    session.setT0Frame(20);
    session.setDistanceText(QStringLiteral("100"));
    session.setFpsText(QStringLiteral("10"));
    session.ComputeScale();
    session.startRecording();
}

// Plays a script against the session as the window does with the film: "r" records a click on
// the picture shown and moves on one picture, "u" undoes and shows the undone point's picture,
// "R" redoes and shows the picture after it, "S" arms a Set button, "L" leaves the recording
// page (released), "N" starts a new recording, "F" opens another film. Each click gets its own
// letter (a, b, c, ...) in its pixel, so the points can be told apart.
struct Player {
    explicit Player(MeasurementSession& s) : session(s) {}
    MeasurementSession& session;
    int picture = 20;
    int clicks = 0;
    QStringList results; // what each undo and redo gave

    void run(const QString& script) {
        for (const QChar step : script) {
            if (step == 'r') {
                const QPoint pixel(100 + clicks++, 300);
                session.appendPoint(session.measurePress(picture, pixel));
                ++picture;
            } else if (step == 'u' || step == 'R') {
                const auto point = step == 'u' ? session.undoLastPoint() : session.redoPoint();
                results << (point ? name(*point) : QStringLiteral("-"));
                if (point)
                    picture = point->frame + (step == 'u' ? 0 : 1);
            } else if (step == 'S') {
                session.armClick(cmXAxis);
            } else if (step == 'L') {
                session.releaseRecording();
            } else if (step == 'N') {
                session.startRecording();
            } else if (step == 'F') {
                session.resetForFilm();
            }
        }
    }

    // "21b": the point recorded on picture 21 by the second click.
    static QString name(const RecordedPoint& p) {
        return QString::number(p.frame) + QChar('a' + (int(p.place.x()) - 100));
    }
    QString points() const {
        QStringList names;
        for (const RecordedPoint& p : session.points())
            names << name(p);
        return names.join(' ');
    }
};

} // namespace

class SessionUndoTest : public QObject {
    Q_OBJECT

private slots:
    void undoAndRedo_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("points");  // left in the table, in order
        QTest::addColumn<QString>("results"); // what each undo or redo gave, "-" for nothing
        QTest::addColumn<int>("picture");     // the picture the film stands on at the end
        QTest::addColumn<bool>("canRedo");

        QTest::newRow("undo with no rows") << "u"
                                           << ""
                                           << "-" << 20 << false;
        QTest::newRow("redo with nothing undone") << "rR"
                                                  << "20a"
                                                  << "-" << 21 << false;
        QTest::newRow("one undo") << "rrru"
                                  << "20a 21b"
                                  << "22c" << 22 << true;
        QTest::newRow("undo everything, and once more") << "rruuu"
                                                        << ""
                                                        << "21b 20a -" << 20 << true;
        QTest::newRow("undo twice, redo once") << "rrruuR"
                                               << "20a 21b"
                                               << "22c 21b 21b" << 22 << true;
        QTest::newRow("redo everything, and once more") << "rruuRRR"
                                                        << "20a 21b"
                                                        << "21b 20a 20a 21b -" << 22 << false;
        QTest::newRow("a new click drops redo") << "rrruurR"
                                                << "20a 21d"
                                                << "22c 21b -" << 22 << false;
        QTest::newRow("clicks after redo go on") << "rruRr"
                                                 << "20a 21b 22c"
                                                 << "21b 21b" << 23 << false;
        QTest::newRow("while a Set button waits") << "rrSuR"
                                                  << "20a 21b"
                                                  << "- -" << 22 << false;
        QTest::newRow("after leaving the recording") << "rruLuR"
                                                     << "20a"
                                                     << "21b - -" << 21 << true;
        QTest::newRow("a new recording drops redo") << "rruNR"
                                                    << ""
                                                    << "21b -" << 21 << false;
        QTest::newRow("another film drops redo") << "rruFNR"
                                                 << ""
                                                 << "21b -" << 21 << false;
    }

    void undoAndRedo() {
        QFETCH(QString, script);
        MeasurementSession session;
        setUpRecording(session);
        Player player(session);
        player.run(script);
        QTEST(player.points(), "points");
        QTEST(player.results.join(' '), "results");
        QTEST(player.picture, "picture");
        QTEST(session.canRedo(), "canRedo");
    }

    // Undo and redo reach the table like any other change: a removal, then an append.
    void viewsFollowUndoAndRedo() {
        MeasurementSession session;
        setUpRecording(session);
        Player player(session);
        player.run(QStringLiteral("rr"));
        QSignalSpy removed(&session, &MeasurementSession::pointRemoved);
        QSignalSpy appended(&session, &MeasurementSession::pointAppended);
        player.run(QStringLiteral("uR"));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(0).toInt(), 1);
        QCOMPARE(appended.count(), 1);
        QCOMPARE(appended.at(0).at(0).toInt(), 1);
    }

    // An export after an undo writes the table as it now stands; the undo counts as a change
    // that the last export did not write.
    void exportAfterUndo() {
        MeasurementSession session;
        setUpRecording(session);
        Player player(session);
        player.run(QStringLiteral("rrr"));
        QCOMPARE(
            ExportText(session, ExportForm::GeoGebra),
            QByteArray("t/s,x/mm,y/mm\r\n0.00,0.00,0.00\r\n0.10,1.00,0.00\r\n0.20,2.00,0.00\r\n"));
        session.markExported();
        QVERIFY(!session.hasUnexportedPoints());

        player.run(QStringLiteral("u"));
        QVERIFY(session.hasUnexportedPoints());
        QCOMPARE(ExportText(session, ExportForm::GeoGebra),
                 QByteArray("t/s,x/mm,y/mm\r\n0.00,0.00,0.00\r\n0.10,1.00,0.00\r\n"));
        session.markExported();
        QVERIFY(!session.hasUnexportedPoints());
        player.run(QStringLiteral("R"));
        QVERIFY(session.hasUnexportedPoints());
        QCOMPARE(
            ExportText(session, ExportForm::GeoGebra),
            QByteArray("t/s,x/mm,y/mm\r\n0.00,0.00,0.00\r\n0.10,1.00,0.00\r\n0.20,2.00,0.00\r\n"));
    }
};

QTEST_GUILESS_MAIN(SessionUndoTest)
#include "test_session_undo.moc"
