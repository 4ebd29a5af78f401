// The window as built: every control's place, caption and look, the keyboard order, the error
// display, the application title and the help text.

#include "core/Errors.h"
#include "support/TavoWindow.h"
#include "ui/form/HelpText.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>
#include <memory>

using tavo::testing::TavoWindow;

namespace {

// How a control's size is checked: exactly, or (labels) growing from its place to fit its
// caption, or (centred word-wrapping labels) growing around its centre.
enum class Fit { Exact, Label, CentredLabel };

// One row of the layout table. The rows are brace-initialised, so the order of the members here is
// the order of the values in every row, and a new member must be added at the same position in
// both.
struct Placed {
    const char* name;
    // Compared with the object name of the direct parent widget, so a control that lands in the
    // wrong container fails even if it is drawn at the right spot.
    const char* parent;
    // Left, top, width, height. For the two label fits the width and height are lower bounds, not
    // exact values.
    QRect place;
    // An empty string is still checked: it demands that the control shows no text, as the picture
    // buttons do.
    const char* caption; // nullptr: no caption to check
    // Counted separately within each parent, which is why 0 appears for VideoPanel, fpsEdit and
    // VideoMediaPlayer alike.
    int tabOrder;        // -1: not in the keyboard order
    Fit fit;
    int picture; // a tavo::Picture for picture buttons, else -1
};

// layoutOfEveryControl() also uses this value for a widget that is no PictureButton, so table and
// widget can be compared as plain ints in both cases.
constexpr int NoPicture = -1;
// The pictures are cast to int because Placed::picture must also be able to hold NoPicture.
constexpr int Folder = static_cast<int>(tavo::Picture::Folder);
constexpr int Help = static_cast<int>(tavo::Picture::Help);
constexpr int Right = static_cast<int>(tavo::Picture::ArrowRight);
constexpr int Left = static_cast<int>(tavo::Picture::ArrowLeft);
constexpr int Disk = static_cast<int>(tavo::Picture::Disk);
constexpr int Diagram = static_cast<int>(tavo::Picture::Diagram);

// The window's layout: every control with its place in its parent's client coordinates.
const Placed layout[] = {
    {"Label2", "TavoForm", {248, 368, 32, 13}, "Label2", -1, Fit::Label, NoPicture},
    {"StepPageControl", "TavoForm", {848, 0, 273, 525}, nullptr, 1, Fit::Exact, NoPicture},
    {"YPanel", "TavoForm", {176, 0, 1, 520}, nullptr, 2, Fit::Exact, NoPicture},
    {"XPanel", "TavoForm", {0, 50, 700, 1}, nullptr, 3, Fit::Exact, NoPicture},
    {"MaxPanel", "TavoForm", {200, 100, 3, 3}, nullptr, 4, Fit::Exact, NoPicture},
    {"MinPanel", "TavoForm", {100, 100, 3, 3}, nullptr, 5, Fit::Exact, NoPicture},
    {"VideoPanel", "TavoForm", {0, 0, 848, 525}, nullptr, 0, Fit::Exact, NoPicture},
    {"HilfeMemo", "TavoForm", {224, 40, 377, 417}, nullptr, 6, Fit::Exact, NoPicture},
    {"Shape1", "YPanel", {0, 0, 9, 400}, nullptr, -1, Fit::Exact, NoPicture},
    {"Shape2", "XPanel", {0, 0, 600, 1}, nullptr, -1, Fit::Exact, NoPicture},
    {"Shape3", "MinPanel", {0, 0, 3, 3}, nullptr, -1, Fit::Exact, NoPicture},
    {"Shape4", "MaxPanel", {0, 0, 3, 3}, nullptr, -1, Fit::Exact, NoPicture},

    {"LadenSpeedButton", "LoadTabSheet", {26, 16, 23, 22}, "", -1, Fit::Exact, Folder},
    {"Label5",
     "LoadTabSheet",
     {24, 45, 223, 13},
     "Neuen Film laden (alle Daten werden gelöscht!)",
     -1,
     Fit::Label,
     NoPicture},
    {"Label7", "LoadTabSheet", {24, 100, 43, 13}, "Bildfolge:", -1, Fit::Label, NoPicture},
    {"fpsEdit", "LoadTabSheet", {88, 96, 33, 21}, "25", 0, Fit::Exact, NoPicture},
    {"Label8", "LoadTabSheet", {128, 100, 14, 13}, "fps", -1, Fit::Label, NoPicture},
    {"Label13", "LoadTabSheet", {233, 456, 21, 13}, "Hilfe", -1, Fit::CentredLabel, NoPicture},
    {"SpeedButton2", "LoadTabSheet", {232, 472, 23, 22}, "", -1, Fit::Exact, Help},

    {"VideoMediaPlayer", "SetTabSheet", {40, 15, 85, 30}, nullptr, 0, Fit::Exact, NoPicture},
    {"Minus1SpeedButton", "SetTabSheet", {170, 12, 31, 33}, "", -1, Fit::Exact, Left},
    {"Plus1SpeedButton", "SetTabSheet", {202, 12, 33, 33}, "", -1, Fit::Exact, Right},
    {"PosTrackBar", "SetTabSheet", {8, 56, 150, 45}, nullptr, 1, Fit::Exact, NoPicture},
    {"PosLabel", "SetTabSheet", {185, 64, 44, 13}, "PosLabel", -1, Fit::Label, NoPicture},
    {"XButton", "SetTabSheet", {16, 104, 75, 25}, "Set X-Achse", 2, Fit::Exact, NoPicture},
    {"XCheckBox", "SetTabSheet", {104, 104, 20, 25}, "", 5, Fit::Exact, NoPicture},
    {"YButton", "SetTabSheet", {144, 104, 75, 25}, "Set Y-Achse", 3, Fit::Exact, NoPicture},
    {"YCheckBox", "SetTabSheet", {232, 104, 20, 25}, "", 6, Fit::Exact, NoPicture},
    {"MinButton", "SetTabSheet", {16, 136, 75, 25}, "Set Minumum", 4, Fit::Exact, NoPicture},
    {"MinCheckBox", "SetTabSheet", {104, 136, 20, 25}, "", 7, Fit::Exact, NoPicture},
    {"MaxButton", "SetTabSheet", {144, 136, 75, 25}, "Set Maximum", 9, Fit::Exact, NoPicture},
    {"MaxCheckBox", "SetTabSheet", {232, 136, 20, 25}, "", 8, Fit::Exact, NoPicture},
    {"Label1", "SetTabSheet", {64, 172, 38, 13}, "Distanz:", -1, Fit::Label, NoPicture},
    {"DistanzEdit", "SetTabSheet", {112, 168, 89, 21}, "", 10, Fit::Exact, NoPicture},
    {"Label3", "SetTabSheet", {208, 172, 16, 13}, "mm", -1, Fit::Label, NoPicture},
    {"T0Button", "SetTabSheet", {16, 208, 75, 25}, "Set t=0", 11, Fit::Exact, NoPicture},
    {"TCheckBox", "SetTabSheet", {104, 208, 20, 25}, "", 12, Fit::Exact, NoPicture},
    {"HinButton", "SetTabSheet", {144, 208, 75, 25}, "Zu t=0", 13, Fit::Exact, NoPicture},
    {"ButtonHide",
     "SetTabSheet",
     {16, 290, 113, 25},
     "Marker unsichtbar",
     14,
     Fit::Exact,
     NoPicture},
    {"Label9", "SetTabSheet", {136, 296, 31, 13}, "(2-mal)", -1, Fit::Label, NoPicture},
    {"Label12", "SetTabSheet", {233, 448, 21, 13}, "Hilfe", -1, Fit::CentredLabel, NoPicture},
    {"SpeedButton1", "SetTabSheet", {232, 464, 23, 22}, "", -1, Fit::Exact, Help},

    {"Label6",
     "AblaufTabSheet",
     {8, 8, 146, 13},
     "Bewegung jetzt \"Nachklicken\"",
     -1,
     Fit::Label,
     NoPicture},
    {"Label4",
     "AblaufTabSheet",
     {204, 72, 52, 39},
     "Daten exportieren [OOCalc]",
     -1,
     Fit::CentredLabel,
     NoPicture},
    {"SpeichernSpeedButton", "AblaufTabSheet", {219, 120, 23, 22}, "", -1, Fit::Exact, Disk},
    {"Label14",
     "AblaufTabSheet",
     {204, 176, 53, 39},
     "Daten exportieren [Geogebra]",
     -1,
     Fit::CentredLabel,
     NoPicture},
    {"SpeichernGeoSpeedButton", "AblaufTabSheet", {219, 224, 23, 22}, "", -1, Fit::Exact, Disk},
    {"Label11", "AblaufTabSheet", {233, 448, 21, 13}, "Hilfe", -1, Fit::CentredLabel, NoPicture},
    {"HilfeSpeedButton", "AblaufTabSheet", {232, 464, 23, 22}, "", -1, Fit::Exact, Help},

    // Added controls, in the free column below the export buttons.
    {"DiagrammSpeedButton", "AblaufTabSheet", {219, 300, 23, 22}, "", -1, Fit::Exact, Diagram},
};

// Finds the text by trying one widget family after another. Push buttons and check boxes both go
// through QAbstractButton.
QString captionOf(const QWidget* widget) {
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    // For an edit field the "caption" is the text it starts with, such as "25" in fpsEdit.
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    return QStringLiteral("<no caption>");
}

// Width that a push button leaves for its caption.
int captionRoom(QPushButton* button) {
    // initFrom() takes over the state, rectangle and font metrics of the widget but not its text,
    // which is therefore set by hand before the style is asked.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // The style decides how much of the button its frame and margins use up, so the room is asked
    // from it and not computed from the button's width.
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

} // namespace

// QtTest calls init() and cleanup() around each test function, and around each data row of it, so
// every check starts from a newly built window and no test sees what another one changed.
// Functions ending in _data only supply the rows for the test of the same name.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TavoWindow> fixture;
    // Neither this pointer nor dialogs owns anything: init() takes both from the fixture, and they
    // must not be used once cleanup() has reset it.
    TTavoForm* form = nullptr;
    tavo::testing::ScriptedDialogs* dialogs = nullptr;

    // Searches all descendants of the window by object name, not just its direct children, and
    // gives nullptr if there is none of that name and type. The window itself is not found this
    // way.
    template <typename T = QWidget> T* control(const char* name) {
        return form->findChild<T*>(QLatin1String(name));
    }

private slots:
    void init() {
        fixture = std::make_unique<TavoWindow>();
        form = fixture->form.get();
        dialogs = &fixture->dialogs;
        // The global TavoForm must point at the window the fixture has just built.
        QCOMPARE(TavoForm, form);
    }

    void cleanup() {
        // Has to come before the reset, because the scripted dialogs live inside the fixture. It
        // makes a test fail if a dialog was announced but never shown.
        QVERIFY(dialogs->allConsumed());
        fixture.reset();
        // Destroying the window must also clear the global pointer, or later code would reach a
        // dead window through it.
        QCOMPARE(TavoForm, nullptr);
    }

    // The rows carry an index into the table and not a Placed, since an int needs no registration
    // with Qt's meta-type system. The row is named after the control, so a failure says at once
    // which one is wrong.
    void layoutOfEveryControl_data() {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < std::size(layout); ++i)
            QTest::newRow(layout[i].name) << static_cast<int>(i);
    }

    // Every control sits in its parent at its place with its caption, and the caption fits.
    void layoutOfEveryControl() {
        QFETCH(int, row);
        const Placed& expected = layout[row];
        QWidget* widget = control(expected.name);
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget()->objectName(), QString::fromUtf8(expected.parent));

        const QRect geometry = widget->geometry();
        switch (expected.fit) {
        case Fit::Exact:
            QCOMPARE(geometry, expected.place);
            break;
        // The label may grow to the right and downwards only. Label5, for example, must start at
        // (24, 45), be at least 223 by 13, and also be large enough for the size its text asks for
        // in the font in use.
        case Fit::Label: {
            auto* label = qobject_cast<QLabel*>(widget);
            QVERIFY(label);
            QCOMPARE(geometry.topLeft(), expected.place.topLeft());
            QVERIFY(geometry.width() >= expected.place.width());
            QVERIFY(geometry.height() >= expected.place.height());
            QVERIFY(label->sizeHint().width() <= geometry.width());
            QVERIFY(label->sizeHint().height() <= geometry.height());
            break;
        }
        case Fit::CentredLabel: {
            auto* label = qobject_cast<QLabel*>(widget);
            QVERIFY(label);
            // Wrapping and horizontal centring are preconditions for the measurements below, which
            // assume a text that breaks between words and stays around its middle.
            QVERIFY(label->wordWrap());
            QVERIFY(label->alignment() & Qt::AlignHCenter);
            QCOMPARE(geometry.top(), expected.place.top());
            // Compares doubled centres to stay in whole numbers. Label4 is given as left 204,
            // width 52, so 2 * 204 + 52 = 460. Grown to width 60 at left 200 it gives 400 + 60 =
            // 460 and matches; width 53 at left 204 gives 461, and the allowed difference of 1
            // covers such odd growth.
            QVERIFY(qAbs(2 * geometry.left() + geometry.width() -
                         (2 * expected.place.left() + expected.place.width())) <= 1);
            QVERIFY(geometry.width() >= expected.place.width());
            // Lines break only between words, so the longest single word sets the smallest usable
            // width.
            for (const QString& word : label->text().split(QLatin1Char(' ')))
                QVERIFY(label->fontMetrics().horizontalAdvance(word) <= geometry.width());
            // With the width settled, the height must hold all the lines the text wraps into at
            // that width.
            QVERIFY(label->heightForWidth(geometry.width()) <= geometry.height());
            break;
        }
        }

        // The table is read as UTF-8 because some captions hold umlauts, such as "gelöscht" in
        // Label5.
        if (expected.caption)
            QCOMPARE(captionOf(widget), QString::fromUtf8(expected.caption));
        // QCheckBox is not a QPushButton, so the tick boxes skip this check. An empty caption has
        // width 0 and needs no room.
        if (auto* button = qobject_cast<QPushButton*>(widget); button && expected.caption)
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= captionRoom(button),
                     "the caption is wider than its button");

        // Works in both directions: a row with a picture fails if the widget is no picture button,
        // and a row with NoPicture fails if it is one.
        auto* pictureButton = qobject_cast<tavo::PictureButton*>(widget);
        QCOMPARE(pictureButton ? static_cast<int>(pictureButton->picture()) : NoPicture,
                 expected.picture);
        // These are the controls the table marks with -1 in the keyboard order; here that is
        // checked on the widget itself.
        if (pictureButton || qobject_cast<QLabel*>(widget))
            QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
        // The button shows no text, so the accessible name is what a screen reader has to announce
        // it by.
        if (pictureButton)
            QVERIFY(!widget->accessibleName().isEmpty());
        // In a new window nothing has been set yet, so each tick box starts empty, and it is
        // disabled so that the user cannot tick it by hand.
        if (auto* tick = qobject_cast<QCheckBox*>(widget)) {
            QVERIFY(!tick->isEnabled());
            QVERIFY(!tick->isChecked());
        }
    }

    // Tab walks each parent's controls in their keyboard order (the video and the markers are
    // in that order too, but take no focus).
    void keyboardOrder() {
        // The inner map sorts by its key, so values() returns the names in keyboard order although
        // the table is not sorted that way: MaxButton (9) stands before MaxCheckBox (8) there, for
        // example.
        QMap<QString, QMap<int, QString>> expected; // parent -> order -> name
        for (const Placed& placed : layout)
            if (placed.tabOrder >= 0 && (control(placed.name)->focusPolicy() & Qt::TabFocus))
                expected[QString::fromUtf8(placed.parent)][placed.tabOrder] =
                    QString::fromUtf8(placed.name);
        // Each parent is checked by itself. How the groups of different parents follow one another
        // is not tested here.
        for (auto parent = expected.cbegin(); parent != expected.cend(); ++parent) {
            const QStringList names = parent.value().values();
            // The focus chain is a ring through all widgets of the window, including inner ones
            // the table does not list. The walk starts behind the form, ends on coming back to it,
            // and keeps only the names of this parent.
            QStringList walked;
            for (QWidget* w = form->nextInFocusChain(); w != form; w = w->nextInFocusChain())
                if (names.contains(w->objectName()))
                    walked << w->objectName();
            // Comparing whole lists catches a control that is missing from the chain as well as
            // one in the wrong position.
            QCOMPARE(walked, names);
        }
    }

    void windowFrameAndPages() {
        QCOMPARE(form->windowTitle(), QStringLiteral("Tavo - Video-Analyse v1"));
        // The width is that of the video and the pages side by side: 848 + 273 = 1121. Changing
        // one of the three means changing the others.
        QCOMPARE(form->size(), QSize(1121, 525));
        QCOMPARE(form->pos(), QPoint(131, 181));
        // The font must be set in pixels, because the controls are placed in pixels too. For a
        // font set in points pixelSize() would return -1.
        QCOMPARE(form->font().pixelSize(), 11);
        tavo::PageControl* pages = fixture->ui->StepPageControl;
        QCOMPARE(pages->PageCount(), 3);
        const QStringList captions = {QStringLiteral("1. Filmauswahl"),
                                      QStringLiteral("2. Initialisierung"),
                                      QStringLiteral("3. Aufzeichnung")};
        const QList<tavo::TabSheet*> sheets = {fixture->ui->LoadTabSheet, fixture->ui->SetTabSheet,
                                               fixture->ui->AblaufTabSheet};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(pages->Page(i), sheets[i]);
            QCOMPARE(sheets[i]->caption(), captions[i]);
            // The tab has to lie wholly inside the control, so that all three are visible without
            // scrolling.
            QVERIFY(pages->rect().contains(pages->TabRect(i)));
        }
        QCOMPARE(pages->ActivePage(), fixture->ui->LoadTabSheet);
        // Every control of a page lies inside the page.
        for (tavo::TabSheet* sheet : sheets)
            for (QWidget* child : sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                QVERIFY2(sheet->rect().contains(child->geometry()),
                         qPrintable(child->objectName()));
    }

    void markerLooks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pixels"); // size, then runs of red, white, shadow grey
        // The panel is 700 pixels long but its red Shape2 only 600, so the last 100 pixels show
        // the panel's own grey.
        QTest::newRow("X axis") << "XPanel"
                                << "700x1: 600R 100G";
        // Shape1 is 400 high in a panel of 520, which leaves 120 grey. It is also 9 wide, but the
        // panel cuts it to its own width of 1.
        QTest::newRow("Y axis") << "YPanel"
                                << "1x520: 400R 120G";
        // Nine pixels row by row: the first row and the left pixel of the second make 4 red, then
        // the white centre, then 4 red again.
        QTest::newRow("scale point") << "MinPanel"
                                     << "3x3: 4R 1W 4R";
        QTest::newRow("second scale point") << "MaxPanel"
                                            << "3x3: 4R 1W 4R";
    }

    // What the user sees of each marker, pixel by pixel, row after row.
    void markerLooks() {
        QFETCH(QString, name);
        QFETCH(QString, pixels);
        QWidget* marker = control(qPrintable(name));
        // grab() draws the marker together with its child shape. The expected sizes and counts
        // hold for a device pixel ratio of 1, since the picture is larger on a scaled screen.
        const QImage image = marker->grab().toImage();
        // The shadow grey comes from the marker's own palette, so the test does not depend on the
        // shade the current style picks.
        const QColor grey = marker->palette().color(QPalette::Dark);
        QString runs = QStringLiteral("%1x%2:").arg(image.width()).arg(image.height());
        QChar last;
        int count = 0;
        // Writes out the run collected so far. The count is 0 only at the first pixel, where the
        // still empty last differs from every letter and there is no run to write yet.
        const auto flush = [&] {
            if (count > 0)
                runs += QStringLiteral(" %1%2").arg(count).arg(last);
        };
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The comparison includes the alpha channel, and qRgb() gives full opacity, so a
                // transparent pixel shows up as "?" like any other unexpected colour.
                const QRgb c = image.pixel(x, y);
                const QChar letter = c == qRgb(255, 0, 0)       ? QLatin1Char('R')
                                     : c == qRgb(255, 255, 255) ? QLatin1Char('W')
                                     : c == grey.rgb()          ? QLatin1Char('G')
                                                                : QLatin1Char('?');
                // Runs are not broken at the end of a row; only a change of colour ends one. That
                // is why the 3x3 markers read 4R 1W 4R.
                if (letter != last) {
                    flush();
                    last = letter;
                    count = 0;
                }
                ++count;
            }
        // No colour change follows the last run, so it must be written here; otherwise "600R 100G"
        // would end after 600R.
        flush();
        QCOMPARE(runs, pixels);
    }

    // An error raised in a handler ends the handler where it was raised, keeps what it stored
    // before and shows the message under the program's title, with "." added by the display rule.
    void errorDisplay_data() {
        // 0 throws the program's own EMCIDeviceError, any other value a std::runtime_error.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ends in a letter") << 0 << "Kein MCI-Gerät geöffnet"
                                          << "Kein MCI-Gerät geöffnet.";
        // A message that already closes with "!" is shown unchanged, unlike the row before, which
        // gains a full stop.
        QTest::newRow("ends in !") << 0 << "Initialisierung unvollständig!"
                                   << "Initialisierung unvollständig!";
        // An exception that is not one of the program's own gets the prefix "Interner Fehler: " as
        // well as the full stop.
        QTest::newRow("other error of the library") << 1 << "bad"
                                                    << "Interner Fehler: bad.";
    }

    void errorDisplay() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // Must be announced before guarded() runs, because the error is shown in there. cleanup()
        // later checks that the announcement was used up.
        dialogs->expectError();
        bool stored = false;
        bool reachedEnd = false;
        // The exception must not leave guarded(): if it did, the checks below would never run.
        form->guarded([&] {
            stored = true;
            if (kind == 0)
                throw tavo::EMCIDeviceError(message);
            throw std::runtime_error(message.toStdString());
            reachedEnd = true;
        });
        QVERIFY(stored);
        QVERIFY(!reachedEnd);
        QCOMPARE(dialogs->last().title, tavo::applicationTitle());
        QCOMPARE(dialogs->last().text, shown);
    }

    // Shown at its place, each line of the help text is one line on the screen: none wraps and
    // leaves a word or two alone on the next line.
    void helpLinesDoNotWrap() {
        QPlainTextEdit* memo = fixture->ui->HilfeMemo;
        // The memo's place (224, 40, 377 by 417) lies wholly within that of the video panel (0, 0,
        // 848 by 525), so it is brought to the front of its siblings.
        memo->raise();
        QTextDocument* document = memo->document();
        QStringList wrapped;
        int number = 0;
        // In a plain text document each line of text is one block, and the lines in a block's
        // layout are the rows it takes up on the screen.
        for (QTextBlock line = document->begin(); line.isValid(); line = line.next()) {
            ++number;
            document->documentLayout()->blockBoundingRect(line); // lays the line out
            // Line numbers are collected instead of failing at the first one, so that a single run
            // names all lines that are too long.
            if (line.layout()->lineCount() != 1)
                wrapped << QString::number(number);
        }
        // A text with n line breaks has n + 1 lines. This also proves that the loop above really
        // visited the whole text.
        QCOMPARE(number, int(tavo::helpText().count(QLatin1Char('\n'))) + 1);
        // Compared as one string so that the failure message prints the numbers of the wrapped
        // lines.
        QCOMPARE(wrapped.join(' '), QString());
        QCOMPARE(memo->toPlainText(), tavo::helpText());
    }

    // Together the rows fix the rule: drop the folder, cut at the first dot, keep the first letter
    // as it is and make the rest small.
    void applicationTitleRule_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("capitals") << "C:/Programme/ABC.EXE"
                                  << "Abc";
        QTest::newRow("no extension") << "/usr/local/bin/Tavo"
                                      << "Tavo";
        QTest::newRow("first letter kept small") << "/opt/tavo.bin"
                                                 << "tavo";
        // Without its folder the name is "TaVo.v1.2"; the cut at the first dot leaves "TaVo", and
        // the small letters make it "Tavo". Cutting at the last dot would leave "TaVo.v1".
        QTest::newRow("cut before the first dot") << "/opt/TaVo.v1.2"
                                                  << "Tavo";
        // The folder has to go before the cut at the dot, or the dot in "my.apps" would end the
        // name too early.
        QTest::newRow("dot in the folder only") << "/opt/my.apps/TAVO"
                                                << "Tavo";
        // Letters outside ASCII must be handled too: the first Ü stays a capital while BUNG
        // becomes small.
        QTest::newRow("umlaut") << "/opt/ÜBUNG"
                                << "Übung";
        // Nothing stands before the first dot, so the title is empty, and no substitute is made up
        // for it.
        QTest::newRow("name starting with a dot") << "/opt/.tavo"
                                                  << "";
    }

    void applicationTitleRule() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(tavo::applicationTitleOf(path), title);
    }

    // The help text keeps the lines written for it, trailing blanks included: up to the
    // converter's line at their places (0: lines added above moved it).
    void helpText_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("first") << 1 << "Tavo - Video-Analyse";
        // Line numbers count from 1, as a reader would count them; helpText() subtracts 1 for the
        // list.
        QTest::newRow("quoted file name")
            << 11 << "Wichtig: Die Datei \"demo.mpeg\" muss im gleichen Ordner wie Tavo liegen! ";
        QTest::newRow("film page") << 13 << "1. Filmauswahl";
        QTest::newRow("trailing blank") << 0
                                        << "Das Bild zu dem die Zeit t gleich null sein soll wird "
                                           "mit Set t=0 gewählt. Zu ";
        QTest::newRow("kept wording") << 0
                                      << "Punkte des Maßstab ausgewählt und die zugrhörige Länge "
                                         "bei Distanz ";
        QTest::newRow("last of the pages") << 0 << "werden.";
    }

    void helpText() {
        QFETCH(int, line);
        QFETCH(QString, text);
        // split() keeps empty lines, so the positions in the list agree with the line numbers in
        // the table.
        const QStringList lines = fixture->ui->HilfeMemo->toPlainText().split(QLatin1Char('\n'));
        if (line > 0)
            QCOMPARE(lines.at(line - 1), text);
        else
            QVERIFY(lines.contains(text));
        // The converter's line is found through its successor, "darstellt.", which must therefore
        // exist: without it indexOf() gives -1 and the index here becomes invalid. Only its
        // beginning and end are checked, which leaves the wording between them free.
        const QString converter = lines.at(lines.indexOf(QStringLiteral("darstellt.")) - 1);
        QVERIFY(converter.startsWith(QStringLiteral("Software wie z.B. ")));
        QVERIFY(converter.endsWith(QStringLiteral(") kein Problem ")));
        QVERIFY(!fixture->ui->HilfeMemo->isReadOnly());
        // Wrapping is switched on, so it is the width of the memo and its font that keep each line
        // on one row, as helpLinesDoNotWrap() demands.
        QCOMPARE(fixture->ui->HilfeMemo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        // A scroll bar that is always there takes its width from the text at all times, so the
        // room for a line does not depend on the length of the text.
        QCOMPARE(fixture->ui->HilfeMemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Tab moves on to the next control instead of typing a tab character, as the memo's place
        // in the keyboard order needs, since its text can be edited.
        QVERIFY(fixture->ui->HilfeMemo->tabChangesFocus());
    }

    // Every line written for the help, except those that named old systems or MPEG-1 alone
    // (lines 9, 10 and 14, and the converter's line 16), stands in the text as written and in
    // its order; added lines may stand between them.
    void helpKeepsItsLines() {
        // The check after the loop picks "Andere Filme müssen …" by its index 11, so adding or
        // removing an entry above it means changing that index as well.
        static const char* const written[] = {
            "Tavo - Video-Analyse",
            "",
            "Tavo ist ein Werkzug, das per Video aufgezeichnete Positionsdaten in ",
            "Datenpaare für die Tabellenkalkulation überführt.",
            "Es wird auf jede weitere mathematische Behandlung verzichtet, damit die ",
            "Schüler die Daten unvorbelastet selbst bearbeiten können.",
            "Die Benutzerführung ist sehr einfach und intuitiv, so dass sich das ",
            "Werkzeug auch schon für die Mittelstufe eignet.",
            "Wichtig: Die Datei \"demo.mpeg\" muss im gleichen Ordner wie Tavo liegen! ",
            "",
            "1. Filmauswahl",
            "Andere Filme müssen zuvor umgewandelt werden, was aber mit freier ",
            "darstellt.",
            "Falls die Bildfrequenz nicht 25 fps (Frames per second) ist, kann dies hier ",
            "noch angegeben werden. Mehr ist nicht zu tun.",
            "",
            "2. Initialisierung",
            "Der geladene Film kann mit Play, Pause und Stop betrachtet werden. Die ",
            "beiden Pfeile wechseln zum nächsten Bild (zurück/vor). Die TrackBar gibt ",
            "die relative Position an. Diese kann so auch schnell verändert werden.",
            "Vor der Bearbeitung der Daten muss eine Initialisierung vorgenommen ",
            "werden:",
            "Um die X- bzw. Y-Achse zu setzen, muss zunächst der entsprechende ",
            "Button gedrückt werden. Anschließend wird mit der Maus auf eine ",
            "beliebige Stelle auf der gewünschten Achse geklickt. Bei einer Fehlwahl ",
            "kann dieser Vorgang beliebig oft wiederholt werden.",
            "Zur Längeskalierung wird geschickterweise irgendwann ein Maßstab ins ",
            "Bild gehalten. Mit Set Minimum / Set Maximum werden dann die markante ",
            "Punkte des Maßstab ausgewählt und die zugrhörige Länge bei Distanz ",
            "angegeben (in mm).",
            "Das Bild zu dem die Zeit t gleich null sein soll wird mit Set t=0 gewählt. Zu ",
            "diesem Bild kann jederzeit wieder gesprungen werden.",
            "Erst wenn die Initialisierung vollständig ist (alle Haken sind gesetzt), kann ",
            "die Aufzeichnung beginnen.",
            "Auf Wunsch können die Marker für die Aufzeichnung unsichtbar gemacht ",
            "werden (zweimal auf den Button klicken).",
            "",
            "Wird ein neuer Film geladen, werden alle Init-Daten gelöscht.",
            "",
            "3. Aufzeichnung",
            "Wenn die Initialisierung vollständig ist, dann kann der dritte Reiter ",
            "angewählt und die Aufzeichnung gestartet werden.",
            "Auf jedem Bild wird genau einmal auf die gewünschte Position geklickt. Es ",
            "wird dann sofort das nächste Bild gezeigt, so dass die Bewegung ohne ",
            "Unterbrechung durchgeklickt werden kann.",
            "Abschließend sollten die Daten für die weitere Verarbeitung in einer ",
            "Tabellenkalkulation oder Geogebra gespeichert werden.",
            "Wird dieser Reiter verlassen, werden die Aufzeichnungsdaten für eine ",
            "weitere Aufzeichnung gelöscht. Es erfolgt aber vorher eine ",
            "Sicherheitsabfrage.",
            "",
            "Sollen mehrere Körper gleichzeitig aufgezeichnet werden (z.B. bei der ",
            "Impulserhaltung), dann wird zunächst ein Körper aufgezeichnet und die ",
            "Daten gesichert. Anschließend wird unter 2. wieder zum Zeitpunkt t = 0 ",
            "gesprungen und die Aufzeichnung für den zweiten Körper wiederholt. In ",
            "der Tabellenkalkulation können die beiden Dateien dann kombiniert ",
            "werden.",
        };
        const QStringList lines = tavo::helpText().split(QLatin1Char('\n'));
        // Where the next search starts. Because it moves past each line found, the repeated empty
        // entries match different lines of the text, and a line that stands too early is not
        // accepted: after a hit at 4 the search goes on from 5.
        qsizetype at = 0;
        for (const char* line : written) {
            const qsizetype found = lines.indexOf(QString::fromUtf8(line), at);
            QVERIFY2(found >= 0, line);
            at = found + 1;
        }
        // The converter's line follows "Andere Filme müssen zuvor umgewandelt werden, …".
        QVERIFY(lines.at(lines.indexOf(QString::fromUtf8(written[11])) + 1)
                    .startsWith(QStringLiteral("Software wie z.B. ")));
        // Turned axes are named once.
        QCOMPARE(tavo::helpText().count(QStringLiteral("Achsen drehen")), 1);
    }

    // The text's parts: the three pages in order, three empty lines after the last page, the
    // closing lines with the version, an empty last line. It promises nothing of old systems
    // or of MPEG-1 alone, and names each key the window answers once.
    void helpTextParts() {
        const QString text = tavo::helpText();
        const QStringList lines = text.split(QLatin1Char('\n'));
        const qsizetype film = lines.indexOf(QStringLiteral("1. Filmauswahl"));
        const qsizetype setUp = lines.indexOf(QStringLiteral("2. Initialisierung"));
        const qsizetype recording = lines.indexOf(QStringLiteral("3. Aufzeichnung"));
        // indexOf() gives -1 for a missing heading, which film > 0 and the rising order rule out
        // for all three. The first heading may not be the very first line either.
        QVERIFY(film > 0 && film < setUp && setUp < recording);
        // The last line that reads exactly "werden." closes the third page, and everything below
        // is counted from it: end + 1 to end + 3 are the empty lines, end + 4 is the first closing
        // line.
        const qsizetype end = lines.lastIndexOf(QStringLiteral("werden."));
        QVERIFY(end > recording);
        QCOMPARE(lines.mid(end + 1, 3), QStringList(3, QString()));
        QVERIFY(!lines.at(end + 4).isEmpty());
        // The closing lines are joined so that the version may stand in any of them.
        QVERIFY(lines.mid(end + 4).join(' ').contains(QStringLiteral("Version")));
        // An empty last entry after the split means that the text ends with a line break.
        QVERIFY(lines.last().isEmpty());

        // The search is case-sensitive and finds parts of words too, so new help text must avoid
        // these letters even inside a longer word.
        for (const char* gone : {"XP", "Vista", "Windows 7", "nur mpeg-1", "speichert Tavo nichts"})
            QVERIFY2(!text.contains(QLatin1String(gone)), gone);
        // Parts of longer words count here as well. "Alt+Pfeiltaste" must stay in the singular,
        // for "Alt+Pfeiltasten" would add a second hit for "Pfeiltasten" and fail the test.
        for (const char* key : {"Strg+Z", "Strg+Y", "Strg+Umschalt+Z", "Taste M", "Alt+Pfeiltaste",
                                "Taste A", "Esc", "Taste D", "Strg+S", "Strg+O", "Strg+C",
                                "Leertaste", "Pfeiltasten", "Strg+Tab", "Enter", "Tasten 1 bis 9"})
            QVERIFY2(text.count(QString::fromUtf8(key)) == 1, key);
    }
};

// Creates the QApplication that widgets need and runs the test slots. The class with Q_OBJECT is
// defined in a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
