#include "ui/TavoUnit.h"

#include "core/Errors.h"
#include "data/CsvExport.h"
#include "data/MeasurementTable.h"
#include "data/NumberText.h"
#include "ui/ClickableLabel.h"
#include "ui/HelpText.h"
#include "ui/MarkerPanel.h"
#include "ui/MediaPlayer.h"
#include "ui/PageControl.h"
#include "ui/PictureButton.h"
#include "ui/StringGrid.h"
#include "ui/TrackBar.h"
#include "ui/VideoPanel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <new>

TTavoForm* TavoForm = nullptr;

namespace {

constexpr int ClientWidth = 1121;
constexpr int ClientHeight = 525;
constexpr int PageControlWidth = 273;

// The window's font: a plain sans-serif, 11 pixels high (8 points at 96 pixels per inch),
// narrow enough that every caption fits the place the layout gives it.
QFont windowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Labels size themselves to their caption: they keep their place and grow where the caption
// is wider than the layout's size. A centred, word-wrapping label grows around its centre.
enum class LabelKind { Plain, CentredWrap };

QLabel* makeLabel(QWidget* parent, const char* name, const QRect& place, const QString& text,
                  LabelKind kind = LabelKind::Plain) {
    auto* label = named(new QLabel(text, parent), name);
    label->setTextFormat(Qt::PlainText);
    QRect r = place;
    if (kind == LabelKind::CentredWrap) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        int widest = 0;
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(word));
        if (widest > r.width())
            r.adjust(-(widest - r.width()) / 2, 0, widest - r.width() - (widest - r.width()) / 2,
                     0);
        r.setHeight(std::max(r.height(), label->heightForWidth(r.width())));
    } else {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const QSize hint = label->sizeHint();
        r.setSize(r.size().expandedTo(hint));
    }
    label->setGeometry(r);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QRect& place,
                        const QString& text) {
    auto* button = named(new QPushButton(text, parent), name);
    button->setAutoDefault(false);
    button->setGeometry(place);
    return button;
}

// The ticks of the calibration steps: set by the program only.
QCheckBox* makeTick(QWidget* parent, const char* name, const QRect& place,
                    const QString& description) {
    auto* tick = named(new QCheckBox(parent), name);
    tick->setGeometry(place);
    tick->setEnabled(false);
    tick->setAccessibleName(description);
    tick->setToolTip(description);
    return tick;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const QRect& place, const QString& text,
                    const QString& description) {
    auto* edit = named(new QLineEdit(text, parent), name);
    edit->setGeometry(place);
    edit->setAccessibleName(description);
    return edit;
}

tavo::PictureButton* makePictureButton(QWidget* parent, const char* name, const QRect& place,
                                       tavo::Picture picture, const QString& description) {
    auto* button = named(new tavo::PictureButton(picture, parent), name);
    button->setGeometry(place);
    button->setAccessibleName(description);
    button->setToolTip(description);
    return button;
}

// The save dialog of one export form.
tavo::FileDialogState exportDialog(tavo::ExportForm form) {
    const tavo::ExportDialogSettings settings = tavo::ExportDialogSettingsFor(form);
    tavo::FileDialogState dialog;
    dialog.title = settings.title;
    dialog.filter = settings.filter;
    dialog.defaultSuffix = settings.defaultSuffix;
    dialog.initialDir = settings.initialDir;
    dialog.save = true;
    return dialog;
}

tavo::MarkerPanel* makeMarker(QWidget* parent, const char* name, const QRect& place,
                              const QSize& shapeSize, const QString& description) {
    auto* marker = named(new tavo::MarkerPanel(parent, place, shapeSize), name);
    marker->setAccessibleName(description);
    marker->setToolTip(description);
    return marker;
}

} // namespace

TTavoForm::TTavoForm(QWidget* parent) : QWidget(parent) {
    // The window is reachable through TavoForm while it is being built.
    TavoForm = this;
    try {
        createControls();
        connectHandlers();
        setTabOrders();
        // With every control in place the player shows its pictures in the video panel and
        // opens the demo film from the current folder; failing that, the window is not built.
        VideoMediaPlayer->SetDisplay(VideoPanel);
        VideoMediaPlayer->Open();
    } catch (...) {
        TavoForm = nullptr;
        throw;
    }
    guarded([this] { FormCreate(); });
}

TTavoForm::~TTavoForm() {
    if (TavoForm == this)
        TavoForm = nullptr;
}

void TTavoForm::createControls() {
    setObjectName(QStringLiteral("TavoForm"));
    setWindowTitle(QStringLiteral("Tavo - Video-Analyse v1"));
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

    StepPageControl = named(new tavo::PageControl(this), "StepPageControl");
    StepPageControl->setAccessibleName(QStringLiteral("Arbeitsschritte"));
    LoadTabSheet =
        named(StepPageControl->addPage(QStringLiteral("1. Filmauswahl")), "LoadTabSheet");
    SetTabSheet =
        named(StepPageControl->addPage(QStringLiteral("2. Initialisierung")), "SetTabSheet");
    AblaufTabSheet =
        named(StepPageControl->addPage(QStringLiteral("3. Aufzeichnung")), "AblaufTabSheet");
    placeMainAreas();
    createLoadPage();
    createSetPage();
    createAblaufPage();
    createOverlays();
}

void TTavoForm::createLoadPage() {
    QWidget* page = LoadTabSheet;
    LadenSpeedButton = makePictureButton(page, "LadenSpeedButton", QRect(26, 16, 23, 22),
                                         tavo::Picture::Folder, QStringLiteral("Film laden"));
    ShowTimer = named(new QTimer(this), "ShowTimer");
    ShowTimer->setInterval(100);
    ShowTimer->start();
    Label5 = makeLabel(page, "Label5", QRect(24, 45, 223, 13),
                       QStringLiteral("Neuen Film laden (alle Daten werden gelöscht!)"));
    Label7 = makeLabel(page, "Label7", QRect(24, 100, 43, 13), QStringLiteral("Bildfolge:"));
    fpsEdit = makeEdit(page, "fpsEdit", QRect(88, 96, 33, 21), QStringLiteral("25"),
                       QStringLiteral("Bildfolge in fps"));
    Label7->setBuddy(fpsEdit);
    Label8 = makeLabel(page, "Label8", QRect(128, 100, 14, 13), QStringLiteral("fps"));
    Label13 = makeLabel(page, "Label13", QRect(233, 456, 21, 13), QStringLiteral("Hilfe"),
                        LabelKind::CentredWrap);
    SpeedButton2 = makePictureButton(page, "SpeedButton2", QRect(232, 472, 23, 22),
                                     tavo::Picture::Help, QStringLiteral("Hilfe"));
}

void TTavoForm::createSetPage() {
    QWidget* page = SetTabSheet;
    VideoMediaPlayer = named(new tavo::TMediaPlayer(page), "VideoMediaPlayer");
    VideoMediaPlayer->setGeometry(40, 15, 85, 30);
    VideoMediaPlayer->FileName = QStringLiteral("./demo.mpeg");
    Minus1SpeedButton =
        makePictureButton(page, "Minus1SpeedButton", QRect(170, 12, 31, 33),
                          tavo::Picture::ArrowLeft, QStringLiteral("Ein Bild zurück"));
    Plus1SpeedButton = makePictureButton(page, "Plus1SpeedButton", QRect(202, 12, 33, 33),
                                         tavo::Picture::ArrowRight, QStringLiteral("Ein Bild vor"));
    PosTrackBar = named(new tavo::TrackBar(page), "PosTrackBar");
    PosTrackBar->setGeometry(8, 56, 150, 45);
    PosTrackBar->setAccessibleName(QStringLiteral("Position"));
    PosTrackBar->setToolTip(QStringLiteral("Position"));
    // The position label grows with the text the timer writes into it; it is given the room
    // to the page's edge at once.
    PosLabel = named(new tavo::ClickableLabel(QStringLiteral("PosLabel"), page), "PosLabel");
    PosLabel->setGeometry(185, 64, page->width() - 185,
                          std::max(13, PosLabel->sizeHint().height()));
    XButton = makeButton(page, "XButton", QRect(16, 104, 75, 25), QStringLiteral("Set X-Achse"));
    XCheckBox =
        makeTick(page, "XCheckBox", QRect(104, 104, 20, 25), QStringLiteral("X-Achse gesetzt"));
    YButton = makeButton(page, "YButton", QRect(144, 104, 75, 25), QStringLiteral("Set Y-Achse"));
    YCheckBox =
        makeTick(page, "YCheckBox", QRect(232, 104, 20, 25), QStringLiteral("Y-Achse gesetzt"));
    MinButton =
        makeButton(page, "MinButton", QRect(16, 136, 75, 25), QStringLiteral("Set Minumum"));
    MinCheckBox =
        makeTick(page, "MinCheckBox", QRect(104, 136, 20, 25), QStringLiteral("Minimum gesetzt"));
    MaxButton =
        makeButton(page, "MaxButton", QRect(144, 136, 75, 25), QStringLiteral("Set Maximum"));
    MaxCheckBox =
        makeTick(page, "MaxCheckBox", QRect(232, 136, 20, 25), QStringLiteral("Maximum gesetzt"));
    Label1 = makeLabel(page, "Label1", QRect(64, 172, 38, 13), QStringLiteral("Distanz:"));
    DistanzEdit = makeEdit(page, "DistanzEdit", QRect(112, 168, 89, 21), QString(),
                           QStringLiteral("Distanz in mm"));
    Label1->setBuddy(DistanzEdit);
    Label3 = makeLabel(page, "Label3", QRect(208, 172, 16, 13), QStringLiteral("mm"));
    T0Button = makeButton(page, "T0Button", QRect(16, 208, 75, 25), QStringLiteral("Set t=0"));
    TCheckBox = makeTick(page, "TCheckBox", QRect(104, 208, 20, 25), QStringLiteral("t=0 gesetzt"));
    HinButton = makeButton(page, "HinButton", QRect(144, 208, 75, 25), QStringLiteral("Zu t=0"));
    ButtonHide = makeButton(page, "ButtonHide", QRect(16, 290, 113, 25),
                            QStringLiteral("Marker unsichtbar"));
    Label9 = makeLabel(page, "Label9", QRect(136, 296, 31, 13), QStringLiteral("(2-mal)"));
    Label12 = makeLabel(page, "Label12", QRect(233, 448, 21, 13), QStringLiteral("Hilfe"),
                        LabelKind::CentredWrap);
    SpeedButton1 = makePictureButton(page, "SpeedButton1", QRect(232, 464, 23, 22),
                                     tavo::Picture::Help, QStringLiteral("Hilfe"));
}

void TTavoForm::createAblaufPage() {
    QWidget* page = AblaufTabSheet;
    Label6 = makeLabel(page, "Label6", QRect(8, 8, 146, 13),
                       QStringLiteral("Bewegung jetzt \"Nachklicken\""));
    Table = new tavo::MeasurementTable(this);
    DatenStringGrid = named(new tavo::StringGrid(page), "DatenStringGrid");
    DatenStringGrid->setGeometry(8, 32, 193, 457);
    DatenStringGrid->setModel(Table);
    DatenStringGrid->setAccessibleName(QStringLiteral("Messwerttabelle"));
    DatenStringGrid->setToolTip(QStringLiteral("Messwerttabelle"));
    CalcSaveDialog = exportDialog(tavo::ExportForm::Spreadsheet);
    GeogebraSaveDialog = exportDialog(tavo::ExportForm::GeoGebra);
    Label4 = makeLabel(page, "Label4", QRect(204, 72, 52, 39),
                       QStringLiteral("Daten exportieren [OOCalc]"), LabelKind::CentredWrap);
    SpeichernSpeedButton = makePictureButton(
        page, "SpeichernSpeedButton", QRect(219, 120, 23, 22), tavo::Picture::Disk,
        QStringLiteral("Daten exportieren (Tabellenkalkulation)"));
    Label14 = makeLabel(page, "Label14", QRect(204, 176, 53, 39),
                        QStringLiteral("Daten exportieren [Geogebra]"), LabelKind::CentredWrap);
    SpeichernGeoSpeedButton =
        makePictureButton(page, "SpeichernGeoSpeedButton", QRect(219, 224, 23, 22),
                          tavo::Picture::Disk, QStringLiteral("Daten exportieren (GeoGebra)"));
    Label11 = makeLabel(page, "Label11", QRect(233, 448, 21, 13), QStringLiteral("Hilfe"),
                        LabelKind::CentredWrap);
    HilfeSpeedButton = makePictureButton(page, "HilfeSpeedButton", QRect(232, 464, 23, 22),
                                         tavo::Picture::Help, QStringLiteral("Hilfe"));
}

void TTavoForm::createOverlays() {
    YPanel =
        makeMarker(this, "YPanel", QRect(176, 0, 1, 520), QSize(9, 400), QStringLiteral("Y-Achse"));
    Shape1 = named(YPanel->shape(), "Shape1");
    XPanel =
        makeMarker(this, "XPanel", QRect(0, 50, 700, 1), QSize(600, 1), QStringLiteral("X-Achse"));
    Shape2 = named(XPanel->shape(), "Shape2");
    MaxPanel = makeMarker(this, "MaxPanel", QRect(200, 100, 3, 3), QSize(3, 3),
                          QStringLiteral("Maßstab Maximum"));
    Shape4 = named(MaxPanel->shape(), "Shape4");
    MinPanel = makeMarker(this, "MinPanel", QRect(100, 100, 3, 3), QSize(3, 3),
                          QStringLiteral("Maßstab Minimum"));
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
    HilfeMemo->setPlainText(tavo::helpText());
    HilfeMemo->setAccessibleName(QStringLiteral("Hilfe"));
}

void TTavoForm::placeMainAreas() {
    if (!StepPageControl)
        return;
    const int pagesLeft = std::max(0, width() - PageControlWidth);
    StepPageControl->setGeometry(pagesLeft, 0, PageControlWidth, height());
    StepPageControl->updateLayout();
    if (VideoPanel)
        VideoPanel->setGeometry(0, 0, pagesLeft, height());
}

std::function<void()> TTavoForm::handlerOf(void (TTavoForm::*handler)()) {
    return [this, handler] { guarded([this, handler] { (this->*handler)(); }); };
}

void TTavoForm::connectHandlers() {
    const auto onClick = [this](QPushButton* button, void (TTavoForm::*handler)()) {
        connect(button, &QPushButton::clicked, this, handlerOf(handler));
    };
    onClick(LadenSpeedButton, &TTavoForm::LadenSpeedButtonClick);
    onClick(Plus1SpeedButton, &TTavoForm::Plus1SpeedButtonClick);
    onClick(Minus1SpeedButton, &TTavoForm::Minus1SpeedButtonClick);
    onClick(XButton, &TTavoForm::XButtonClick);
    onClick(YButton, &TTavoForm::YButtonClick);
    onClick(MinButton, &TTavoForm::MinButtonClick);
    onClick(MaxButton, &TTavoForm::MaxButtonClick);
    onClick(T0Button, &TTavoForm::T0ButtonClick);
    onClick(HinButton, &TTavoForm::HinButtonClick);
    onClick(ButtonHide, &TTavoForm::ButtonHideClick);
    onClick(SpeichernSpeedButton, &TTavoForm::SpeichernSpeedButtonClick);
    onClick(SpeichernGeoSpeedButton, &TTavoForm::SpeichernGeoSpeedButtonClick);
    onClick(SpeedButton2, &TTavoForm::HilfeSpeedButtonClick);
    onClick(SpeedButton1, &TTavoForm::HilfeSpeedButtonClick);
    onClick(HilfeSpeedButton, &TTavoForm::HilfeSpeedButtonClick);
    connect(ShowTimer, &QTimer::timeout, this, handlerOf(&TTavoForm::ShowTimerTimer));
    connect(VideoPanel, &tavo::VideoPanel::mouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                guarded([&] { VideoPanelMouseDown(button, shift, x, y); });
            });
    connect(PosTrackBar, &tavo::TrackBar::changed, this, handlerOf(&TTavoForm::PosTrackBarChange));
    // An error in the player's click handler skips the button's action; an error of the action
    // reaches the error display through the guard the player runs it under.
    VideoMediaPlayer->SetGuard(
        [this](const std::function<void()>& activation) { guarded(activation); });
    connect(VideoMediaPlayer, &tavo::TMediaPlayer::clicked, this,
            [this](tavo::MediaButton button, bool& doDefault) {
                bool handled = false;
                guarded([&] {
                    VideoMediaPlayerClick(button, doDefault);
                    handled = true;
                });
                doDefault = doDefault && handled;
            });
    static_cast<tavo::ClickableLabel*>(PosLabel)->OnClick = handlerOf(&TTavoForm::PosLabelClick);
    AblaufTabSheet->OnShow = handlerOf(&TTavoForm::AblaufTabSheetShow);
    StepPageControl->OnChange = handlerOf(&TTavoForm::StepPageControlChange);
}

void TTavoForm::setTabOrders() {
    // The window's own children keep the order they were created in: the page control with
    // its pages, the markers, the help text. Within a page the order is set here; disabled
    // ticks keep their places although they take no focus.
    const QList<QList<QWidget*>> pages = {
        {fpsEdit},
        {VideoMediaPlayer, PosTrackBar, XButton, YButton, MinButton, XCheckBox, YCheckBox,
         MinCheckBox, MaxCheckBox, MaxButton, DistanzEdit, T0Button, TCheckBox, HinButton,
         ButtonHide},
        {DatenStringGrid},
    };
    for (const QList<QWidget*>& chain : pages)
        for (qsizetype i = 1; i < chain.size(); ++i)
            setTabOrder(chain[i - 1], chain[i]);
}

void TTavoForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeMainAreas();
}

void TTavoForm::guarded(const std::function<void()>& handler) {
    QString message;
    try {
        handler();
        return;
    } catch (const tavo::TavoError& error) {
        message = error.message();
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("Zu wenig Arbeitsspeicher");
    } catch (const std::exception& error) {
        message = QStringLiteral("Interner Fehler: %1").arg(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        message = QStringLiteral("Unbekannter interner Fehler");
    }
    tavo::dialogs().showError(this, tavo::applicationTitle(), tavo::errorDisplayText(message));
}

void TTavoForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        tavo::ReloadLocaleDecimalSeparator();
}

QString tavo::applicationTitleOf(const QString& programPath) {
    QString name = QFileInfo(programPath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

QString tavo::applicationTitle() {
    return applicationTitleOf(QCoreApplication::applicationFilePath());
}
