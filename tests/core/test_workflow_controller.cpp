// The workflow rules without a window: entering and leaving the recording page, a press, undo
// and redo, on a film and pages played by the test.

#include "core/Errors.h"
#include "core/MeasurementSnapshot.h"
#include "core/WorkflowController.h"
#include "support/RaisedMessage.h"

#include <QtTest>

using namespace tavo;
using tavo::testing::raisedMessage;
using Page = WorkflowController::Page;

namespace {

// A film of 100 pictures, the three pages and the pupil's answers.
struct Lesson {
    MeasurementSession session;
    bool filmOpen = true;
    int32_t position = 0;
    int steps = 0;
    Page page = Page::FilmPage;
    std::vector<Page> shown; // pages the program showed
    bool releaseAnswer = true;
    int questions = 0;
    int incompleteNotes = 0;
    WorkflowController workflow{session, hooks()};

    WorkflowController::Hooks hooks() {
        WorkflowController::Hooks h;
        h.filmOpen = [this] { return filmOpen; };
        h.position = [this] { return position; };
        h.seek = [this](int32_t frame) { position = frame; };
        h.step = [this] {
            ++steps;
            position = std::min(position + 1, 99);
        };
        h.page = [this] { return page; };
        h.showPage = [this](Page p) {
            page = p;
            shown.push_back(p);
            if (p == Page::RecordingPage)
                workflow.recordingPageShown();
        };
        h.mayRelease = [this] {
            ++questions;
            return releaseAnswer;
        };
        h.incomplete = [this] { ++incompleteNotes; };
        return h;
    }

    // The pupil's change of page: the page's show handler, then the change handler.
    void choose(Page p) {
        page = p;
        if (p == Page::RecordingPage)
            workflow.recordingPageShown();
        workflow.pageChanged();
    }

    void calibrate(const QString& fps = QStringLiteral("25")) {
        const std::pair<ClickModeValue, QPoint> presses[] = {
            {cmXAxis, {0, 300}}, {cmYAxis, {120, 0}}, {cmMin, {100, 100}}, {cmMax, {400, 500}}};
        for (const auto& [mode, pixel] : presses) {
            session.armClick(mode);
            workflow.press(pixel);
        }
        position = 10;
        session.setT0Frame(10);
        session.setDistanceText(QStringLiteral("250"));
        session.setFpsText(fps);
    }
};

} // namespace

class TestWorkflowController : public QObject {
    Q_OBJECT

private slots:
    void enteringTheRecordingPage() {
        Lesson incomplete;
        incomplete.choose(Page::RecordingPage);
        QCOMPARE(incomplete.incompleteNotes, 1);
        QCOMPARE(incomplete.page, Page::SetUpPage);
        QVERIFY(!incomplete.session.state().RecordingActive);

        Lesson lesson;
        lesson.calibrate();
        lesson.choose(Page::RecordingPage);
        QVERIFY(lesson.session.recordingSetUp());
        QCOMPARE(lesson.session.state().Fps, 25);
        QCOMPARE(lesson.session.state().MmPerPixel, 0.5f);
        QVERIFY(lesson.shown.empty());
    }

    void aScaleThatCannotMeasure_data() {
        QTest::addColumn<QString>("fps");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<bool>("oneEnd"); // both scale ends on one pixel
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("page"); // where the entry ends
        const int setUp = Page::SetUpPage, recording = Page::RecordingPage;
        // clang-format off
        QTest::newRow("not a number") << "25" << "abc" << false << "'abc' ist kein gültiger Gleitkommawert" << setUp;
        QTest::newRow("with its unit") << "25" << "1776 mm" << false << "'1776 mm' ist kein gültiger Gleitkommawert" << setUp;
        QTest::newRow("zero") << "25" << "0" << false << "Die Länge des Maßstabs (Distanz) darf nicht 0 sein." << setUp;
        QTest::newRow("minus zero") << "25" << "-0" << false << "Die Länge des Maßstabs (Distanz) darf nicht 0 sein." << setUp;
        QTest::newRow("beyond a float") << "25" << "1E39" << false << "Gleitkommaüberlauf" << setUp;
        QTest::newRow("ends on one pixel") << "25" << "250" << true << "Gleitkommadivision durch Null" << setUp;
        QTest::newRow("rate not a number") << "25 fps" << "250" << false << "'25 fps' ist kein gültiger Integerwert" << int(Page::FilmPage);
        QTest::newRow("whole number") << "25" << "1776" << false << "" << recording;
        QTest::newRow("negative") << "25" << "-1776" << false << "" << recording;
        // clang-format on
    }
    // An entry whose scale cannot measure goes back where the text can be mended, with no
    // recording set up and no click armed: no press records with the old scale.
    void aScaleThatCannotMeasure() {
        QFETCH(QString, fps);
        QFETCH(QString, distance);
        QFETCH(bool, oneEnd);
        QFETCH(QString, error);
        QFETCH(int, page);
        Lesson lesson;
        lesson.calibrate(fps);
        lesson.session.setDistanceText(distance);
        if (oneEnd) {
            lesson.session.armClick(cmMax);
            lesson.workflow.press({100, 100});
        }
        QCOMPARE(raisedMessage([&] { lesson.choose(Page::RecordingPage); }), error);
        QCOMPARE(int(lesson.page), page);
        QCOMPARE(lesson.session.state().RecordingActive, error.isEmpty());
        QCOMPARE(lesson.session.recordingSetUp(), error.isEmpty());
        lesson.workflow.press({200, 200});
        QCOMPARE(lesson.session.points().size(), size_t(error.isEmpty() ? 1 : 0));
        if (!error.isEmpty()) {
            // Leaving the page it was sent to asks nothing: there is nothing to lose.
            lesson.choose(Page::FilmPage);
            QCOMPARE(lesson.questions, 0);
        }
    }

    void leavingTheRecordingPage_data() {
        QTest::addColumn<bool>("release");
        QTest::newRow("Ja: released") << true;
        QTest::newRow("Nein: back to the recording") << false;
    }
    void leavingTheRecordingPage() {
        QFETCH(bool, release);
        Lesson lesson;
        lesson.calibrate();
        lesson.choose(Page::RecordingPage);
        lesson.workflow.press({130, 280});
        lesson.releaseAnswer = release;
        lesson.choose(Page::SetUpPage);
        QCOMPARE(lesson.questions, 1);
        QCOMPARE(lesson.session.state().RecordingActive, !release);
        QCOMPARE(lesson.page, release ? Page::SetUpPage : Page::RecordingPage);
        QCOMPARE(lesson.session.state().ClickMode, uint8_t(release ? cmNone : cmRecord));
        QCOMPARE(lesson.session.points().size(), size_t(1)); // kept until the next recording
    }

    void aPressRecordsAndMovesOn() {
        Lesson lesson;
        lesson.calibrate();
        lesson.choose(Page::RecordingPage);
        lesson.position = 35;
        lesson.workflow.press({130, 280});
        QCOMPARE(lesson.steps, 1);
        QCOMPARE(lesson.position, 36);
        const RecordedPoint& point = lesson.session.points().back();
        QCOMPARE(point.frame, 35);
        QCOMPARE(double(point.t), 1.0);
        QCOMPARE(double(point.x), 5.0);
        QCOMPARE(double(point.y), 10.0);
        // A finer film pixel is measured at its centre.
        lesson.workflow.press({130, 280}, QPoint(131, 280));
        QCOMPARE(lesson.session.points().back().place, QPointF(131.5, 280.5));
        QCOMPARE(lesson.steps, 2);
    }

    // A press in pivot mode places the pendulum's pivot where a press places a mark, and only
    // that: no step is done, nothing is recorded, the film stays. Its x and y are a point's at
    // the same place; another film takes it away, a measurement brings it back.
    void aPressPlacesThePivot() {
        Lesson lesson;
        lesson.session.setFilmScale({2, 2}); // the film shown at half its size
        lesson.calibrate();
        lesson.choose(Page::RecordingPage);
        lesson.choose(Page::SetUpPage);
        QVERIFY(!lesson.session.pivot());
        QSignalSpy changed(&lesson.session, &MeasurementSession::pivotChanged);
        QSignalSpy calibration(&lesson.session, &MeasurementSession::calibrationChanged);
        lesson.session.armClick(cmPivot);
        lesson.workflow.press({150, 40});
        QCOMPARE(lesson.session.pivot(), std::optional<QPointF>(QPointF(301, 81)));
        QCOMPARE(lesson.session.state().ClickMode, uint8_t(cmNone));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(calibration.count(), 0);
        QCOMPARE(lesson.steps, 0);
        QCOMPARE(lesson.position, 10);
        QVERIFY(lesson.session.points().empty());
        // The next press without pivot mode moves it no more.
        lesson.workflow.press({10, 10});
        QCOMPARE(lesson.session.pivot(), std::optional<QPointF>(QPointF(301, 81)));

        // Aimed through the magnifier: the film pixel's centre.
        lesson.session.armClick(cmPivot);
        lesson.workflow.press({150, 40}, QPoint(300, 82));
        const QPointF pivot(300.5, 82.5);
        QCOMPARE(lesson.session.pivot(), std::optional<QPointF>(pivot));
        const std::optional<QPointF> lengths = lesson.session.pivotLengths();
        const RecordedPoint there = lesson.session.measurePlace(10, pivot);
        QVERIFY(lengths);
        QCOMPARE(lengths->x(), double(there.x));
        QCOMPARE(lengths->y(), double(there.y));

        MeasurementSnapshot kept;
        lesson.session.fillSnapshot(kept);
        lesson.session.resetForFilm();
        QVERIFY(!lesson.session.pivot());
        QVERIFY(!lesson.session.pivotLengths());
        lesson.session.restore(kept);
        QCOMPARE(lesson.session.pivot(), std::optional<QPointF>(pivot));
        QCOMPARE(changed.count(), 4);
    }

    // "Alle Körper pro Bild": each press selects the next body, the film moves on after the last;
    // undo goes back to the undone point's body and picture, redo to where its press led.
    void allBodiesPerPicture() {
        Lesson lesson;
        lesson.calibrate();
        lesson.choose(Page::RecordingPage);
        lesson.session.addBody();
        lesson.session.addBody();
        lesson.session.selectBody(0);
        lesson.workflow.setAllBodiesPerPicture(true);
        lesson.position = 20;
        const std::pair<int, int32_t> expected[] = {{1, 20}, {2, 20}, {0, 21}, {1, 21}};
        for (const auto& [body, position] : expected) {
            lesson.workflow.press({130, 280});
            QCOMPARE(lesson.session.selectedBody(), body);
            QCOMPARE(lesson.position, position);
        }
        QCOMPARE(lesson.session.points()[2].body, 2);
        lesson.workflow.undo(); // body 0 on 21
        QCOMPARE(lesson.session.selectedBody(), 0);
        QCOMPARE(lesson.position, 21);
        lesson.workflow.undo(); // body 2 on 20
        QCOMPARE(lesson.session.selectedBody(), 2);
        QCOMPARE(lesson.position, 20);
        lesson.workflow.redo();
        QCOMPARE(lesson.session.selectedBody(), 0);
        QCOMPARE(lesson.position, 21);
        lesson.workflow.redo();
        QCOMPARE(lesson.session.selectedBody(), 1);
        QCOMPARE(lesson.position, 21);
        // Without the tick every press moves on, and the body stays.
        lesson.workflow.setAllBodiesPerPicture(false);
        lesson.workflow.press({130, 280});
        QCOMPARE(lesson.session.selectedBody(), 1);
        QCOMPARE(lesson.position, 22);
    }

    // A tracking run follows the selected body alone, also with the tick: its points and a
    // press that answers its question are that body's, and each moves the film on.
    void trackingRunFollowsTheSelectedBody() {
        Lesson lesson;
        lesson.calibrate();
        lesson.choose(Page::RecordingPage);
        lesson.session.addBody();
        lesson.session.selectBody(1);
        lesson.workflow.setAllBodiesPerPicture(true);
        lesson.workflow.setTrackingRuns(true);
        lesson.position = 20;
        QVERIFY(lesson.workflow.recordTracked(QPointF(130.5, 280.5), 0.9, false));
        lesson.workflow.press({131, 281});
        QVERIFY(lesson.workflow.recordTracked(QPointF(132.5, 282.5), 0.6, true));
        QCOMPARE(lesson.position, 23);
        QCOMPARE(lesson.session.selectedBody(), 1);
        QCOMPARE(lesson.session.points().size(), size_t(3));
        for (const RecordedPoint& p : lesson.session.points())
            QCOMPARE(p.body, 1);
        // Once the run has ended, a press goes on to the next body on the same picture.
        lesson.workflow.setTrackingRuns(false);
        lesson.workflow.press({133, 283});
        QCOMPARE(lesson.session.selectedBody(), 0);
        QCOMPARE(lesson.position, 24);
        lesson.workflow.press({134, 284});
        QCOMPARE(lesson.session.selectedBody(), 1);
        QCOMPARE(lesson.position, 24);
    }

    // A press that cannot be recorded leaves no row and does not move the film.
    void aPressThatFails() {
        Lesson rateZero;
        rateZero.calibrate(QStringLiteral("0"));
        rateZero.choose(Page::RecordingPage);
        rateZero.position = 35;
        QVERIFY_THROWS_EXCEPTION(EZeroDivide, rateZero.workflow.press({130, 280}));
        QVERIFY(rateZero.session.points().empty());
        QCOMPARE(rateZero.steps, 0);

        Lesson noFilm;
        noFilm.calibrate();
        noFilm.choose(Page::RecordingPage);
        noFilm.filmOpen = false;
        QVERIFY_THROWS_EXCEPTION(EMCIDeviceError, noFilm.workflow.press({130, 280}));
        QVERIFY(noFilm.session.points().empty());
    }

    void undoAndRedoMoveTheFilm() {
        Lesson lesson;
        lesson.calibrate();
        lesson.choose(Page::RecordingPage);
        lesson.position = 20;
        lesson.workflow.press({130, 280});
        lesson.workflow.press({131, 279});
        QCOMPARE(lesson.position, 22);
        lesson.workflow.undo();
        QCOMPARE(lesson.session.points().size(), size_t(1));
        QCOMPARE(lesson.position, 21); // the next press records that picture anew
        lesson.workflow.redo();
        QCOMPARE(lesson.session.points().size(), size_t(2));
        QCOMPARE(lesson.position, 22);
        lesson.filmOpen = false;
        lesson.workflow.undo();
        QCOMPARE(lesson.session.points().size(), size_t(2));
    }
};

QTEST_GUILESS_MAIN(TestWorkflowController)
#include "test_workflow_controller.moc"
