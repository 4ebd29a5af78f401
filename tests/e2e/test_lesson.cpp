// A whole lesson on the demo film, driven through the real window like a pupil does it: calibrate
// on the set-up page, click the ball on every frame of its flight, export both files and leave
// the recording page. The exported numbers are checked against the clicks and the calibration,
// against the film's true ball positions, and against the gravity the film was made with. The
// lesson is given twice, in German and in English: the export files are the same, byte for byte.

#include "support/TavoWindow.h"
#include "ui/UiLanguage.h"
#include "ui/diagram/DiagramWindow.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>
#include <memory>

using tavo::availableUiLanguages;
using tavo::DialogAnswer;
using tavo::installUiLanguage;
using tavo::kSourceLanguage;
using tavo::testing::ScriptedDialogs;
using tavo::testing::TavoWindow;

namespace {

struct Truth {
    int fps = 0;
    double gravity = 0;
    double mmPerPixel = 0;
    int groundLineY = 0;
    int throwStartX = 0;
    int launchFrame = 0;
    int landingFrame = 0;
    QPoint barStart, barEnd;
    double barLengthMm = 0;
    QSize pictureSize;
    struct Frame {
        double xPx, yPx, xMm, yMm;
        QPoint press() const { return {int(std::lround(xPx)), int(std::lround(yPx))}; }
    };
    std::vector<Frame> frames;
};

Truth readTruth(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    Truth t;
    t.fps = o[QStringLiteral("fps")].toInt();
    t.gravity = o[QStringLiteral("gravity")].toDouble();
    t.mmPerPixel = o[QStringLiteral("mmPerPixel")].toDouble();
    t.groundLineY = o[QStringLiteral("groundLineY")].toInt();
    t.throwStartX = o[QStringLiteral("throwStartX")].toInt();
    t.launchFrame = o[QStringLiteral("launchFrame")].toInt();
    t.landingFrame = o[QStringLiteral("landingFrame")].toInt();
    t.pictureSize = QSize(o[QStringLiteral("width")].toInt(), o[QStringLiteral("height")].toInt());
    const QJsonObject bar = o[QStringLiteral("scaleBar")].toObject();
    t.barStart = QPoint(bar[QStringLiteral("x1")].toInt(), bar[QStringLiteral("y1")].toInt());
    t.barEnd = QPoint(bar[QStringLiteral("x2")].toInt(), bar[QStringLiteral("y2")].toInt());
    t.barLengthMm = bar[QStringLiteral("lengthMm")].toDouble();
    for (const QJsonValue& v : o[QStringLiteral("frames")].toArray()) {
        const QJsonObject f = v.toObject();
        t.frames.push_back(
            {f[QStringLiteral("xPx")].toDouble(), f[QStringLiteral("yPx")].toDouble(),
             f[QStringLiteral("xMm")].toDouble(), f[QStringLiteral("yMm")].toDouble()});
    }
    return t;
}

// The decimal separator the pupil's regional settings ask for, read from the environment the
// way the C library orders it.
QChar expectedDecimalSeparator() {
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value.startsWith(QLatin1String("de")) ? QLatin1Char(',') : QLatin1Char('.');
    }
    return QLatin1Char('.');
}

// A value with two decimals, as a measurement cell shows it.
QString twoDecimals(double value, QChar separator) {
    QString text = QString::number(value, 'f', 2);
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    return text.replace(QLatin1Char('.'), separator);
}

bool isBall(QRgb c) {
    return qRed(c) - std::max(qGreen(c), qBlue(c)) > 50;
}

// The lines of an export file; every line must end with CR LF.
QStringList crlfLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing file>")};
    const QByteArray bytes = file.readAll();
    if (!bytes.endsWith("\r\n") || bytes.count('\n') != bytes.count("\r\n") ||
        bytes.count('\r') != bytes.count("\r\n"))
        return {QStringLiteral("<line ends other than CR LF>")};
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

} // namespace

class TestLesson : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void wholeLessonOnTheDemoFilm_data();
    void wholeLessonOnTheDemoFilm();

private:
    QImage shownPicture() const;

    QTemporaryDir dir_;
    Truth truth_;
    std::unique_ptr<TavoWindow> window_;
    // The bytes of both export files of the German lesson.
    QByteArray germanExports_;
};

void TestLesson::initTestCase() {
    QVERIFY(dir_.isValid());
    QProcess generator;
    generator.start(QStringLiteral(TAVO_FILMGEN_PATH),
                    {QStringLiteral("demo"), dir_.filePath(QStringLiteral("demo.mpeg"))});
    QVERIFY(generator.waitForFinished(120000));
    QCOMPARE(generator.exitCode(), 0);
    truth_ = readTruth(dir_.filePath(QStringLiteral("demo.truth.json")));
    QVERIFY(truth_.fps == 25 && truth_.landingFrame > truth_.launchFrame + 10);
    QVERIFY(int(truth_.frames.size()) > truth_.landingFrame);
}

void TestLesson::cleanupTestCase() {
    window_.reset();
}

void TestLesson::wholeLessonOnTheDemoFilm_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("accelerationPrefix");
    // German first: the English lesson's files are compared with its files.
    QTest::newRow("German") << "de"
                            << "Beschleunigung: a_y = ";
    QTest::newRow("English") << "en"
                             << "Acceleration: a_y = ";
}

// What the video panel shows on the screen.
QImage TestLesson::shownPicture() const {
    return (*window_)->VideoPanel->grab().toImage();
}

void TestLesson::wholeLessonOnTheDemoFilm() {
    QFETCH(QString, language);
    QFETCH(QString, accelerationPrefix);
    if (language != kSourceLanguage) {
        const QStringList folders{QStringLiteral(TAVO_TRANSLATIONS_DIR)};
        if (!availableUiLanguages(folders).contains(language))
            QSKIP("the translations are not built (qt6-l10n-tools missing)");
        QVERIFY(installUiLanguage(*qApp, language, folders));
    }
    // The program opens ./demo.mpeg from the folder it is started in.
    window_ = std::make_unique<TavoWindow>(dir_.path());
    TavoWindow& window = *window_;
    const tavo::testing::WindowControls& form = *window.ui;
    ScriptedDialogs& dialogs = window.dialogs;
    const Truth& t = truth_;
    const QChar separator = expectedDecimalSeparator();

    QVERIFY(form.VideoMediaPlayer && form.VideoPanel && form.Table && form.StepPageControl);

    // Page 1: the demo film is open and its first picture is drawn at the panel's origin.
    QCOMPARE(form.StepPageControl->ActivePage(), form.LoadTabSheet);
    QCOMPARE(form.fpsEdit->text(), QStringLiteral("25"));
    QVERIFY(form.VideoMediaPlayer->IsOpen());
    QCOMPARE(form.VideoMediaPlayer->Position(), 0);
    QImage shown = shownPicture();
    QVERIFY(shown.width() >= t.pictureSize.width() && shown.height() >= t.pictureSize.height());
    QVERIFY(isBall(shown.pixel(t.frames[0].press())));
    QVERIFY(qGray(shown.pixel(t.throwStartX + 200, t.groundLineY)) > 220);
    QVERIFY(qGray(shown.pixel(t.throwStartX + 200, t.groundLineY - 1)) < 200);

    // Page 2: calibrate by clicking on the video.
    window.clickTab(form.SetTabSheet);
    QCOMPARE(form.StepPageControl->ActivePage(), form.SetTabSheet);
    QTest::mouseClick(form.XButton, Qt::LeftButton);
    window.clickAt(QPoint(t.throwStartX + 300, t.groundLineY));
    QTest::mouseClick(form.YButton, Qt::LeftButton);
    window.clickAt(t.frames[0].press());
    QTest::mouseClick(form.MinButton, Qt::LeftButton);
    window.clickAt(t.barStart);
    QTest::mouseClick(form.MaxButton, Qt::LeftButton);
    window.clickAt(t.barEnd);
    QTest::mouseClick(form.DistanzEdit, Qt::LeftButton);
    QTest::keyClicks(form.DistanzEdit, QStringLiteral("1000"));
    for (int i = 0; i < t.launchFrame; ++i)
        QTest::mouseClick(form.Plus1SpeedButton, Qt::LeftButton);
    QCOMPARE(form.VideoMediaPlayer->Position(), t.launchFrame);
    QTRY_COMPARE(form.PosLabel->text(), QString::number(t.launchFrame));
    QTest::mouseClick(form.T0Button, Qt::LeftButton);
    for (QCheckBox* tick :
         {form.XCheckBox, form.YCheckBox, form.MinCheckBox, form.MaxCheckBox, form.TCheckBox})
        QVERIFY2(tick->isChecked(), qPrintable(tick->objectName()));
    // The Y axis line runs through the resting ball; hide the markers before recording.
    QTest::mouseClick(form.ButtonHide, Qt::LeftButton);
    QTest::mouseClick(form.ButtonHide, Qt::LeftButton);
    QCOMPARE(form.VideoMediaPlayer->Position(), t.launchFrame);

    // Page 3: click the ball on every frame from the throw to the landing.
    window.clickTab(form.AblaufTabSheet);
    QCOMPARE(form.StepPageControl->ActivePage(), form.AblaufTabSheet);
    QCOMPARE(form.Table->RowCount(), 1);
    for (int frame = t.launchFrame; frame <= t.landingFrame; ++frame) {
        const QPoint press = t.frames[size_t(frame)].press();
        QCOMPARE(form.VideoMediaPlayer->Position(), frame);
        QVERIFY2(isBall(shownPicture().pixel(press)), qPrintable(QString::number(frame)));
        window.clickAt(press);
    }
    const int rows = t.landingFrame - t.launchFrame + 1;
    QCOMPARE(form.Table->RowCount(), 1 + rows);
    QCOMPARE(form.VideoMediaPlayer->Position(), t.landingFrame + 1);

    // The diagram beside the window gives the film's gravity, as a screen reader reads it.
    QTest::mouseClick(window.control<QPushButton>("DiagrammSpeedButton"), Qt::LeftButton);
    auto* diagram = window.form->findChild<tavo::DiagramWindow*>();
    QVERIFY(diagram && diagram->isVisible());
    const QString spoken = diagram->findChild<QLabel*>("acceleration")->accessibleName();
    const QString& prefix = accelerationPrefix;
    QVERIFY2(spoken.startsWith(prefix), qPrintable(spoken));
    QString number = spoken.mid(prefix.size()).section(QLatin1Char(' '), 0, 0);
    number.replace(QChar(0x2212), QLatin1Char('-')).replace(separator, QLatin1Char('.'));
    bool isNumber = false;
    const double acceleration = number.toDouble(&isNumber);
    QVERIFY2(isNumber && std::abs(acceleration + t.gravity) <= 0.01 * t.gravity,
             qPrintable(spoken));

    const QString calcPath = dir_.filePath(QStringLiteral("wurf-%1.csv").arg(language));
    const QString geoPath = dir_.filePath(QStringLiteral("wurf-geogebra-%1.csv").arg(language));
    dialogs.expectFile(calcPath);
    QTest::mouseClick(form.SpeichernSpeedButton, Qt::LeftButton);
    dialogs.expectFile(geoPath);
    QTest::mouseClick(form.SpeichernGeoSpeedButton, Qt::LeftButton);
    QVERIFY(dialogs.allConsumed());

    dialogs.expectQuestion(DialogAnswer::Yes);
    window.clickTab(form.SetTabSheet);
    QVERIFY(dialogs.allConsumed());
    QCOMPARE(form.StepPageControl->ActivePage(), form.SetTabSheet);
    QVERIFY(!window.state().RecordingActive);

    // The files, line by line: what the clicks and the calibration give, computed here.
    const float mmPerPixel =
        float(t.barLengthMm / std::hypot(double(t.barEnd.x() - t.barStart.x()),
                                         double(t.barEnd.y() - t.barStart.y())));
    const QStringList calc = crlfLines(calcPath);
    const QStringList geo = crlfLines(geoPath);
    QCOMPARE(calc.size(), 1 + rows);
    QCOMPARE(geo.size(), 1 + rows);
    QCOMPARE(calc[0], QStringLiteral("t/s;x/mm;y/mm"));
    QCOMPARE(geo[0], QStringLiteral("t/s,x/mm,y/mm"));
    std::vector<double> times, heights;
    for (int r = 1; r <= rows; ++r) {
        const int frame = t.launchFrame + r - 1;
        const Truth::Frame& f = t.frames[size_t(frame)];
        const QPoint press = f.press();
        const double seconds = double(frame - t.launchFrame) / 25;
        const double x = double((press.x() - t.throwStartX) * (long double)mmPerPixel);
        const double y = double((t.groundLineY - press.y()) * (long double)mmPerPixel);
        const QStringList cells = {twoDecimals(seconds, separator), twoDecimals(x, separator),
                                   twoDecimals(y, separator)};
        QCOMPARE(calc[r], cells.join(QLatin1Char(';')));
        QStringList geoCells = cells;
        geoCells.replaceInStrings(QStringLiteral(","), QStringLiteral("."));
        QCOMPARE(geo[r], geoCells.join(QLatin1Char(',')));

        // Within one pixel's worth of millimetres of where the ball truly was.
        const QStringList values = geo[r].split(QLatin1Char(','));
        QCOMPARE(values.size(), 3);
        const double xRead = values[1].toDouble(), yRead = values[2].toDouble();
        QVERIFY2(std::abs(xRead - f.xMm) <= t.mmPerPixel && std::abs(yRead - f.yMm) <= t.mmPerPixel,
                 qPrintable(geo[r]));
        times.push_back(values[0].toDouble());
        heights.push_back(yRead / 1000.0);
    }

    // Gravity from the exported heights: least-squares parabola y = a + b t + c t², g = -2c.
    long double s[5] = {}, sy[3] = {};
    for (size_t i = 0; i < times.size(); ++i) {
        long double p = 1;
        for (int k = 0; k < 5; ++k, p *= times[i]) {
            s[k] += p;
            if (k < 3)
                sy[k] += p * heights[i];
        }
    }
    const long double m[3][3] = {{s[0], s[1], s[2]}, {s[1], s[2], s[3]}, {s[2], s[3], s[4]}};
    const auto det3 = [](const long double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
               a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    long double mc[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            mc[i][j] = j == 2 ? sy[i] : m[i][j];
    const double g = double(-2 * det3(mc) / det3(m));
    QVERIFY2(std::abs(g - t.gravity) <= 0.02 * t.gravity,
             qPrintable(QStringLiteral("g = %1 m/s²").arg(g)));

    // The same files in every language.
    QByteArray exports;
    for (const QString& path : {calcPath, geoPath}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        exports += file.readAll();
    }
    if (language == kSourceLanguage)
        germanExports_ = exports;
    else
        QCOMPARE(exports, germanExports_);

    // Closing the window asks nothing.
    QVERIFY(window.form->close());
    QVERIFY(dialogs.allConsumed());
}

QTEST_MAIN(TestLesson)
#include "test_lesson.moc"
