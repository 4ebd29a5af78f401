// The diagram window beside the main window: its button and key, the points and the frame it
// shows, and the seek a click on one of its points makes.

#include "ui/form/TavoUnit.h"

#include "data/TableLayout.h"
#include "ui/controls/ControlFactory.h"
#include "ui/controls/MediaPlayer.h"
#include "ui/controls/PageControl.h"
#include "ui/controls/PictureButton.h"
#include "ui/diagram/DiagramWindow.h"

#include <QScreen>
#include <QShortcut>
#include <QTimer>

using namespace tavo;

namespace {

// Right of the main window where the screen has room for it, else at the screen's right edge.
void placeBeside(QWidget* window, const QWidget* main) {
    const QRect frame = main->frameGeometry();
    const QScreen* screen = main->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(frame.topLeft(), QSize());
    int x = frame.right() + 1;
    if (!room.isEmpty() && x + window->width() > room.right())
        x = std::max(room.left(), room.right() + 1 - window->width());
    int y = frame.top();
    if (!room.isEmpty() && y + window->height() > room.bottom())
        y = std::max(room.top(), room.bottom() + 1 - window->height());
    window->move(x, y);
}

} // namespace

void TTavoForm::createDiagramControls() {
    const QString description = tr("Diagramm anzeigen");
    DiagrammSpeedButton = makePictureButton(AblaufTabSheet, "DiagrammSpeedButton",
                                            QRect(219, 300, 23, 22), Picture::Diagram, description);
    DiagrammSpeedButton->setToolTip(description + tr(" (Taste D)"));
    connect(DiagrammSpeedButton, &QPushButton::clicked, this,
            handlerOf(&TTavoForm::DiagrammSpeedButtonClick));

    addKey(QKeySequence(Qt::Key_D), &TTavoForm::DiagrammSpeedButtonClick)
        ->setObjectName(QStringLiteral("DiagrammTaste"));

    connect(&session_, &MeasurementSession::pointsChanged, this, &TTavoForm::showPointsInDiagram);
    connect(&session_, &MeasurementSession::bodiesChanged, this, &TTavoForm::showPointsInDiagram);
    // The point of the frame on screen follows every picture the film shows.
    connect(VideoMediaPlayer, &TMediaPlayer::pictureShown, this, &TTavoForm::showFrameInDiagram);
}

void TTavoForm::DiagrammSpeedButtonClick() {
    const bool first = !Diagram;
    if (first) {
        Diagram = new DiagramWindow(dialogs_, applicationTitle(), this);
        Diagram->setObjectName(QStringLiteral("Diagram"));
        connect(Diagram, &DiagramWindow::pointClicked, this,
                [this](int frame) { guarded([this, frame] { DiagramPointClick(frame); }); });
        connect(Diagram, &DiagramWindow::bodyRenamed, this,
                [this](int body, const QString& name) { session_.renameBody(body, name); });
        connect(
            Diagram, &DiagramWindow::bodyMassTyped, this,
            [this](int body, std::optional<double> grams) { session_.setBodyMass(body, grams); });
    }
    Diagram->show();
    showPointsInDiagram();
    showFrameInDiagram();
    if (first)
        placeBeside(Diagram, this);
    Diagram->raise();
    Diagram->activateWindow();
}

void TTavoForm::DiagramPointClick(int frame) {
    seekWithTimerResting(frame);
}

void TTavoForm::showPointsInDiagram() {
    if (!Diagram || !Diagram->isVisible())
        return;
    std::vector<DiagramBody> bodies;
    for (const Body& body : session_.bodies())
        bodies.push_back({body.name, QColor(QRgb(body.rgb)), body.massGrams});
    std::vector<DiagramPoint> points;
    points.reserve(session_.points().size());
    // The derived quantities take x and y of each point's film place.
    const auto point = [this](const RecordedPoint& p, int body) {
        const QPointF fine = session_.lengthsAt(p.place);
        return DiagramPoint{int(p.frame), double(p.t), double(p.x), double(p.y),
                            body,         fine.x(),    fine.y()};
    };
    if (bodies.size() == 1) {
        for (const RecordedPoint& p : session_.points())
            points.push_back(point(p, 0));
    } else {
        // The points the table shows: of two of a body on one picture, the later one.
        const TableLayout table(session_);
        for (int row = 0; row < table.rowCount(); ++row) {
            for (int body = 0; body < int(bodies.size()); ++body) {
                if (const RecordedPoint* p = table.pointAt(row, 1 + 2 * body))
                    points.push_back(point(*p, body));
            }
        }
    }
    Diagram->setBodies(std::move(bodies));
    Diagram->setPivot(session_.pivotLengths());
    Diagram->setPoints(std::move(points));
}

void TTavoForm::showFrameInDiagram() {
    if (Diagram && Diagram->isVisible())
        Diagram->setCurrentFrame(VideoMediaPlayer->Position());
}
