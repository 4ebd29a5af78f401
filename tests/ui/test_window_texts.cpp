// The window's texts in the language the environment asks for (LANGUAGE): every control is found
// by its accessible name in that language, and every caption fits its control and overlaps no
// neighbour on each page. Run once in German and once in English.

#include "support/TavoWindow.h"
#include "ui/UiLanguage.h"
#include "ui/diagram/DiagramWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionButton>

using namespace tavo;
using namespace tavo::testing;

namespace {

struct NamedControl {
    const char* objectName; // empty: a control without an object name of its own
    const char* german;
    const char* english;
};

// The accessible names of the window's controls, German and English.
const NamedControl kNamedControls[] = {
    {"StepPageControl", "Arbeitsschritte", "Steps"},
    {"VideoPanel", "Video", "Video"},
    {"LadenSpeedButton", "Film laden", "Load video"},
    {"fpsEdit", "Bildfolge in fps", "Frame rate in fps"},
    {"SpeedButton2", "Hilfe", "Help"},
    {"SpeichernMessungButton", "Messung speichern", "Save measurement"},
    {"OeffnenMessungButton", "Messung öffnen", "Open measurement"},
    {"", "Abspielen", "Play"},
    {"", "Pause", "Pause"},
    {"", "Stopp", "Stop"},
    {"Minus1SpeedButton", "Ein Bild zurück", "One frame back"},
    {"Plus1SpeedButton", "Ein Bild vor", "One frame forward"},
    {"PosTrackBar", "Position", "Position"},
    {"XButton", "Set X-Achse", "Set X axis"},
    {"XCheckBox", "X-Achse gesetzt", "X axis set"},
    {"YButton", "Set Y-Achse", "Set Y axis"},
    {"YCheckBox", "Y-Achse gesetzt", "Y axis set"},
    {"MinButton", "Set Minumum", "Scale start"},
    {"MinCheckBox", "Minimum gesetzt", "Scale start set"},
    {"MaxButton", "Set Maximum", "Scale end"},
    {"MaxCheckBox", "Maximum gesetzt", "Scale end set"},
    {"DistanzEdit", "Distanz in mm", "Scale length in mm"},
    {"T0Button", "Set t=0", "Set t=0"},
    {"TCheckBox", "t=0 gesetzt", "t=0 set"},
    {"HinButton", "Zu t=0", "Go to t=0"},
    {"DrehenButton", "Achsen drehen", "Rotate axes"},
    {"WinkelEdit", "Winkel der Achsen in Grad", "Angle of the axes in degrees"},
    {"ButtonHide", "Marker unsichtbar", "Hide markers"},
    {"LupeCheckBox", "Lupe (Taste M)", "Magnifier (M)"},
    {"DrehpunktButton", "Drehpunkt", "Pivot"},
    {"DrehpunktCheckBox", "Drehpunkt gesetzt", "Pivot set"},
    {"SpeedButton1", "Hilfe", "Help"},
    {"DatenStringGrid", "Messwerttabelle", "Table of measurements"},
    {"SpeichernSpeedButton", "Daten exportieren (Tabellenkalkulation)",
     "Export data (spreadsheet)"},
    {"SpeichernGeoSpeedButton", "Daten exportieren (GeoGebra)", "Export data (GeoGebra)"},
    {"LoeschenSpeedButton", "Letzten Punkt löschen", "Delete last point"},
    {"TrackSpeedButton", "Automatisch verfolgen", "Track automatically"},
    {"KoerperComboBox", "Körper", "Object"},
    {"AlleKoerperCheckBox", "Alle Körper pro Bild", "All objects in turn"},
    {"DiagrammSpeedButton", "Diagramm anzeigen", "Show diagram"},
    {"HilfeSpeedButton", "Hilfe", "Help"},
    {"XPanel", "X-Achse", "X axis"},
    {"YPanel", "Y-Achse", "Y axis"},
    {"MinPanel", "Maßstab Minimum", "Scale start mark"},
    {"MaxPanel", "Maßstab Maximum", "Scale end mark"},
    {"DrehpunktMarke", "Drehpunkt-Marke", "Pivot mark"},
    {"HilfeMemo", "Hilfe", "Help"},
};

// The accessible names of the diagram window's controls.
const NamedControl kDiagramControls[] = {
    {"yChart", "Diagramm y(t)", "Diagram y(t)"},
    {"xChart", "Diagramm x(t)", "Diagram x(t)"},
    {"", "Geschwindigkeiten zeigen", "Show velocities"},
    {"", "Alle Punkte fitten", "Fit all points"},
    {"", "Diagramm speichern", "Save diagram"},
};

QString accessibleName(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Every control of `names` lies below `root` under its accessible name in the test's language.
template <size_t N> bool allNamed(QWidget* root, const NamedControl (&names)[N], bool english) {
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (const NamedControl& control : names) {
        const QString name = QString::fromUtf8(english ? control.english : control.german);
        QList<QWidget*> found;
        for (QWidget* widget : widgets)
            if (accessibleName(widget) == name || widget->accessibleName() == name)
                found << widget;
        if (found.isEmpty()) {
            qWarning("no control named %s", qPrintable(name));
            return false;
        }
        const auto byObjectName = [&](QWidget* widget) {
            return widget->objectName() == QLatin1String(control.objectName);
        };
        if (*control.objectName && !std::any_of(found.begin(), found.end(), byObjectName)) {
            qWarning("%s is not named %s", control.objectName, qPrintable(name));
            return false;
        }
    }
    return true;
}

QString describe(const QWidget* w) {
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// The room a control gives its caption, and the caption.
bool captionRoom(QWidget* w, QString& text, QRect& room, int& flags) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        text = label->text();
        room = label->contentsRect();
        flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        return !text.isEmpty();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        text = button->text();
        if (text.isEmpty())
            return false;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        const bool tick = qobject_cast<QCheckBox*>(button) != nullptr;
        room = button->style()->subElementRect(
            tick ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, button);
        flags = Qt::TextShowMnemonic | (tick ? Qt::AlignLeft : Qt::AlignHCenter);
        return true;
    }
    return false;
}

// Every visible caption below `root` that is cut off, and every two visible siblings that
// overlap (widgets made to lie over others, such as the markers and the help text, excepted
// by the caller through `root`).
QStringList layoutFaults(QWidget* root) {
    QStringList faults;
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisible())
            continue;
        QString text;
        QRect room;
        int flags = 0;
        if (captionRoom(w, text, room, flags)) {
            // To the fraction of a pixel, wrapped where the control wraps.
            const QSizeF need = QFontMetricsF(w->font())
                                    .boundingRect(QRectF(0, 0, room.width(), 100000), flags, text)
                                    .size();
            if (need.width() > room.width() || need.height() > room.height())
                faults << QStringLiteral("%1: \"%2\" needs %3 x %4, has %5 x %6")
                              .arg(describe(w), text)
                              .arg(need.width())
                              .arg(need.height())
                              .arg(room.width())
                              .arg(room.height());
        }
    }
    QList<QWidget*> parents{root};
    for (QWidget* w : widgets)
        parents << w;
    for (QWidget* parent : parents) {
        if (!parent->isVisible())
            continue;
        QList<QWidget*> children;
        for (QObject* o : parent->children())
            if (auto* child = qobject_cast<QWidget*>(o);
                child && child->isVisible() && !child->isWindow())
                children << child;
        for (qsizetype i = 0; i < children.size(); ++i)
            for (qsizetype j = i + 1; j < children.size(); ++j)
                if (children[i]->geometry().intersects(children[j]->geometry()))
                    faults << QStringLiteral("%1 %2 and %3 %4 overlap")
                                  .arg(describe(children[i]))
                                  .arg(QString::number(children[i]->x()) + ',' +
                                       QString::number(children[i]->y()))
                                  .arg(describe(children[j]))
                                  .arg(QString::number(children[j]->x()) + ',' +
                                       QString::number(children[j]->y()));
    }
    return faults;
}

} // namespace

class WindowTextsTest : public QObject {
    Q_OBJECT

    bool english_ = false;

private slots:
    // The program's own choice from the environment, with the translations of the build.
    void initTestCase() {
        const QStringList folders{QStringLiteral(TAVO_TRANSLATIONS_DIR)};
        const QString language =
            chooseUiLanguage(QLocale::system().uiLanguages(), availableUiLanguages(folders));
        QCOMPARE(language, qEnvironmentVariable("LANGUAGE"));
        QVERIFY(installUiLanguage(*qApp, language, folders));
        english_ = language == QLatin1String("en");
    }

    void controlsByAccessibleName() {
        TavoWindow w;
        QVERIFY(allNamed(w.form.get(), kNamedControls, english_));
    }

    // On each page in turn: every caption fits, no two controls overlap, and each tab holds
    // its caption.
    void captionsFit() {
        TavoWindow w;
        w.calibrate();
        PageControl* pages = w->StepPageControl;
        for (int i = 0; i < pages->PageCount(); ++i) {
            w.clickTab(pages->Page(i));
            QCOMPARE(pages->ActivePage(), pages->Page(i));
            const QStringList faults = layoutFaults(pages->Page(i));
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
            const QRect tab = pages->TabRect(i);
            QVERIFY2(pages->fontMetrics().horizontalAdvance(pages->Page(i)->caption()) <=
                         tab.width(),
                     qPrintable(pages->Page(i)->caption()));
        }
    }

    // The caption of the tick "Alle Körper pro Bild" stands apart from "Daten exportieren
    // [OOCalc]" below it: at least half a line between the two texts.
    void tickCaptionApartFromTheExport() {
        TavoWindow w;
        w.calibrate();
        w.clickTab(w->AblaufTabSheet);
        auto* tick = w.control<QLabel>("AlleKoerperLabel");
        auto* exportLabel = w.control<QLabel>("Label4");
        QVERIFY(tick && exportLabel && tick->isVisible());
        QCOMPARE(exportLabel->y(), 72);
        const QRect room = tick->contentsRect();
        const QRectF text =
            QFontMetricsF(tick->font())
                .boundingRect(QRectF(room.x(), room.y(), room.width(), 1000),
                              int(tick->alignment()) | Qt::TextWordWrap, tick->text());
        const double textBottom = tick->y() + text.bottom();
        QVERIFY2(exportLabel->y() - textBottom >= 6,
                 qPrintable(QStringLiteral("%1 px apart").arg(exportLabel->y() - textBottom)));
    }

    // The diagram window of a short recording: its controls by their accessible names, every
    // caption fits, nothing overlaps.
    void diagramCaptionsFit() {
        TavoWindow w;
        w.calibrate();
        w.clickTab(w->AblaufTabSheet);
        for (int i = 0; i < 6; ++i)
            w.clickAt(QPoint(300 + 20 * i, 200 + i * i * 4));
        QTest::mouseClick(w.control<QPushButton>("DiagrammSpeedButton"), Qt::LeftButton);
        auto* diagram = w.form->findChild<DiagramWindow*>();
        QVERIFY(diagram && diagram->isVisible());
        QVERIFY(allNamed(diagram, kDiagramControls, english_));
        const QStringList faults = layoutFaults(diagram);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(WindowTextsTest)
#include "test_window_texts.moc"
