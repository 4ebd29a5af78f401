// The window's layout: every control with its place, text and look.

#include "ui/form/TavoUnit.h"

#include "data/CsvExport.h"
#include "data/MeasurementTable.h"
#include "ui/controls/ClickableLabel.h"
#include "ui/controls/ControlFactory.h"
#include "ui/controls/MarkerPanel.h"
#include "ui/controls/MediaPlayer.h"
#include "ui/controls/PageControl.h"
#include "ui/controls/PictureButton.h"
#include "ui/controls/StringGrid.h"
#include "ui/controls/TrackBar.h"
#include "ui/controls/VideoPanel.h"
#include "ui/form/HelpText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

using namespace tavo;

namespace {

constexpr int ClientWidth = 1121;
constexpr int ClientHeight = 525;
constexpr int PageControlWidth = 273;

// The save dialog of one export form.
FileDialogState exportDialog(ExportForm form) {
    const ExportDialogSettings settings = ExportDialogSettingsFor(form);
    FileDialogState dialog;
    dialog.title = settings.title;
    dialog.filter = settings.filter;
    dialog.defaultSuffix = settings.defaultSuffix;
    dialog.initialDir = settings.initialDir;
    dialog.save = true;
    return dialog;
}

} // namespace

void TTavoForm::createControls() {
    setObjectName(QStringLiteral("TavoForm"));
    setWindowTitle(tr("Tavo - Video-Analyse v1"));
    setFont(windowFont());
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    setAutoFillBackground(true);
    move(131, 181);
    resize(ClientWidth, ClientHeight);

    // Created bottom to top: a later sibling lies over an earlier one.
    Label2 = makeLabel(this, "Label2", QRect(248, 368, 32, 13), QStringLiteral("Label2"));
    Label2->setAttribute(Qt::WA_TransparentForMouseEvents);

    StepPageControl = named(new PageControl(this), "StepPageControl");
    StepPageControl->setAccessibleName(tr("Arbeitsschritte"));
    LoadTabSheet = named(StepPageControl->addPage(tr("1. Filmauswahl")), "LoadTabSheet");
    SetTabSheet = named(StepPageControl->addPage(tr("2. Initialisierung")), "SetTabSheet");
    AblaufTabSheet = named(StepPageControl->addPage(tr("3. Aufzeichnung")), "AblaufTabSheet");
    placeMainAreas();
    createLoadPage();
    createSetPage();
    createAblaufPage();
    createOverlays();
    createCheckingControls();
    createAxesControls();
    createFileControls();
}

void TTavoForm::createLoadPage() {
    QWidget* page = LoadTabSheet;
    LadenSpeedButton = makePictureButton(page, "LadenSpeedButton", QRect(26, 16, 23, 22),
                                         Picture::Folder, tr("Film laden"));
    ShowTimer = named(new QTimer(this), "ShowTimer");
    ShowTimer->setInterval(100);
    ShowTimer->start();
    Label5 = makeLabel(page, "Label5", QRect(24, 45, 223, 13),
                       tr("Neuen Film laden (alle Daten werden gelöscht!)"));
    Label7 = makeLabel(page, "Label7", QRect(24, 100, 43, 13), tr("Bildfolge:"));
    fpsEdit = makeEdit(page, "fpsEdit", QRect(88, 96, 33, 21), session_.fpsText(),
                       tr("Bildfolge in fps"));
    Label7->setBuddy(fpsEdit);
    //: Unit after the frame rate field: frames per second.
    Label8 = makeLabel(page, "Label8", QRect(128, 100, 14, 13), tr("fps"));
    Label13 =
        makeLabel(page, "Label13", QRect(233, 456, 21, 13), tr("Hilfe"), LabelKind::CentredWrap);
    SpeedButton2 = makePictureButton(page, "SpeedButton2", QRect(232, 472, 23, 22), Picture::Help,
                                     tr("Hilfe"));
}

void TTavoForm::createSetPage() {
    QWidget* page = SetTabSheet;
    VideoMediaPlayer = named(new TMediaPlayer(page), "VideoMediaPlayer");
    VideoMediaPlayer->setGeometry(40, 15, 85, 30);
    VideoMediaPlayer->FileName = QStringLiteral("./demo.mpeg");
    Minus1SpeedButton = makePictureButton(page, "Minus1SpeedButton", QRect(170, 12, 31, 33),
                                          Picture::ArrowLeft, tr("Ein Bild zurück"));
    Plus1SpeedButton = makePictureButton(page, "Plus1SpeedButton", QRect(202, 12, 33, 33),
                                         Picture::ArrowRight, tr("Ein Bild vor"));
    PosTrackBar = named(new TrackBar(page), "PosTrackBar");
    PosTrackBar->setGeometry(8, 56, 150, 45);
    //: The slider that shows and moves the position in the film.
    PosTrackBar->setAccessibleName(tr("Position"));
    PosTrackBar->setToolTip(tr("Position"));
    // The position label grows with the text the timer writes into it; it is given the room
    // to the page's edge at once.
    PosLabel = named(new ClickableLabel(QStringLiteral("PosLabel"), page), "PosLabel");
    PosLabel->setGeometry(185, 64, page->width() - 185,
                          std::max(13, PosLabel->sizeHint().height()));
    XButton = makeButton(page, "XButton", QRect(16, 104, 75, 25), tr("Set X-Achse"));
    XCheckBox = makeTick(page, "XCheckBox", QRect(104, 104, 20, 25), tr("X-Achse gesetzt"));
    YButton = makeButton(page, "YButton", QRect(144, 104, 75, 25), tr("Set Y-Achse"));
    YCheckBox = makeTick(page, "YCheckBox", QRect(232, 104, 20, 25), tr("Y-Achse gesetzt"));
    //: Button: the next click on the video marks the first end of the scale. The German
    //: caption is misspelt on purpose.
    MinButton = makeButton(page, "MinButton", QRect(16, 136, 75, 25), tr("Set Minumum"));
    MinCheckBox = makeTick(page, "MinCheckBox", QRect(104, 136, 20, 25), tr("Minimum gesetzt"));
    //: Button: the next click on the video marks the other end of the scale.
    MaxButton = makeButton(page, "MaxButton", QRect(144, 136, 75, 25), tr("Set Maximum"));
    MaxCheckBox = makeTick(page, "MaxCheckBox", QRect(232, 136, 20, 25), tr("Maximum gesetzt"));
    Label1 = makeLabel(page, "Label1", QRect(64, 172, 38, 13), tr("Distanz:"));
    DistanzEdit = makeEdit(page, "DistanzEdit", QRect(112, 168, 89, 21), session_.distanceText(),
                           tr("Distanz in mm"));
    Label1->setBuddy(DistanzEdit);
    Label3 = makeLabel(page, "Label3", QRect(208, 172, 16, 13), tr("mm"));
    T0Button = makeButton(page, "T0Button", QRect(16, 208, 75, 25), tr("Set t=0"));
    TCheckBox = makeTick(page, "TCheckBox", QRect(104, 208, 20, 25), tr("t=0 gesetzt"));
    //: Button: jump to the frame that counts as t = 0.
    HinButton = makeButton(page, "HinButton", QRect(144, 208, 75, 25), tr("Zu t=0"));
    ButtonHide = makeButton(page, "ButtonHide", QRect(16, 290, 113, 25), tr("Marker unsichtbar"));
    //: Beside "Marker unsichtbar": the button is pressed twice.
    Label9 = makeLabel(page, "Label9", QRect(136, 296, 31, 13), tr("(2-mal)"));
    Label12 =
        makeLabel(page, "Label12", QRect(233, 448, 21, 13), tr("Hilfe"), LabelKind::CentredWrap);
    SpeedButton1 = makePictureButton(page, "SpeedButton1", QRect(232, 464, 23, 22), Picture::Help,
                                     tr("Hilfe"));
}

void TTavoForm::createAblaufPage() {
    QWidget* page = AblaufTabSheet;
    //: Tells the pupil to click the moving object on every frame now.
    Label6 = makeLabel(page, "Label6", QRect(8, 8, 146, 13), tr("Bewegung jetzt \"Nachklicken\""));
    Table = new MeasurementTable(session_, this);
    DatenStringGrid = named(new StringGrid(page), "DatenStringGrid");
    DatenStringGrid->setGeometry(8, 32, 193, 457);
    DatenStringGrid->setModel(Table);
    DatenStringGrid->setAccessibleName(tr("Messwerttabelle"));
    DatenStringGrid->setToolTip(tr("Messwerttabelle"));
    CalcSaveDialog = exportDialog(ExportForm::Spreadsheet);
    GeogebraSaveDialog = exportDialog(ExportForm::GeoGebra);
    //: Caption over the export button for a spreadsheet program (OpenOffice/LibreOffice Calc).
    Label4 = makeLabel(page, "Label4", QRect(204, 72, 52, 39), tr("Daten exportieren [OOCalc]"),
                       LabelKind::CentredWrap);
    SpeichernSpeedButton =
        makePictureButton(page, "SpeichernSpeedButton", QRect(219, 120, 23, 22), Picture::Disk,
                          tr("Daten exportieren (Tabellenkalkulation)"));
    Label14 = makeLabel(page, "Label14", QRect(204, 176, 53, 39),
                        tr("Daten exportieren [Geogebra]"), LabelKind::CentredWrap);
    SpeichernGeoSpeedButton =
        makePictureButton(page, "SpeichernGeoSpeedButton", QRect(219, 224, 23, 22), Picture::Disk,
                          tr("Daten exportieren (GeoGebra)"));
    Label11 =
        makeLabel(page, "Label11", QRect(233, 448, 21, 13), tr("Hilfe"), LabelKind::CentredWrap);
    HilfeSpeedButton = makePictureButton(page, "HilfeSpeedButton", QRect(232, 464, 23, 22),
                                         Picture::Help, tr("Hilfe"));
    createTrackingControls(page);
}

void TTavoForm::createOverlays() {
    YPanel = makeMarker(this, "YPanel", QRect(176, 0, 1, 520), QSize(9, 400), tr("Y-Achse"));
    Shape1 = named(YPanel->shape(), "Shape1");
    XPanel = makeMarker(this, "XPanel", QRect(0, 50, 700, 1), QSize(600, 1), tr("X-Achse"));
    Shape2 = named(XPanel->shape(), "Shape2");
    MaxPanel =
        makeMarker(this, "MaxPanel", QRect(200, 100, 3, 3), QSize(3, 3), tr("Maßstab Maximum"));
    Shape4 = named(MaxPanel->shape(), "Shape4");
    MinPanel =
        makeMarker(this, "MinPanel", QRect(100, 100, 3, 3), QSize(3, 3), tr("Maßstab Minimum"));
    Shape3 = named(MinPanel->shape(), "Shape3");

    // The video lies over the markers and the help text until one of them is brought to the
    // front; Label2 below it is never seen.
    VideoPanel = named(new tavo::VideoPanel(this), "VideoPanel");
    VideoPanel->setGeometry(0, 0, ClientWidth - PageControlWidth, ClientHeight);

    HilfeMemo = named(new QPlainTextEdit(this), "HilfeMemo");
    HilfeMemo->setGeometry(224, 40, 377, 417);
    HilfeMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    HilfeMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HilfeMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HilfeMemo->setTabChangesFocus(true); // Tab leaves the text instead of typing a tab
    HilfeMemo->setPlainText(helpText());
    // Each line of the help text was written to fill one line of the box. With this font the
    // widest lines are a few pixels too wide for the box beside its scroll bar, and no inner
    // margin makes up for that: the letters stand a little closer and the margin is narrow, so
    // that no line wraps and leaves a word alone on the next one.
    QFont helpFont = HilfeMemo->font();
    helpFont.setLetterSpacing(QFont::PercentageSpacing, 95);
    HilfeMemo->setFont(helpFont);
    HilfeMemo->document()->setDocumentMargin(2);
    HilfeMemo->setAccessibleName(tr("Hilfe"));
}

void TTavoForm::placeMainAreas() {
    if (!StepPageControl)
        return;
    const int pagesLeft = std::max(0, width() - PageControlWidth);
    StepPageControl->setGeometry(pagesLeft, 0, PageControlWidth, height());
    StepPageControl->updateLayout();
    if (VideoPanel) {
        VideoPanel->setGeometry(0, 0, pagesLeft, height());
        if (VideoMediaPlayer && VideoMediaPlayer->IsOpen())
            fitFilmToPanel();
    }
}
