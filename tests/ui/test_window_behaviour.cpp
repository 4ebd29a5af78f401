// How the window behaves: stacking of video, markers and help text, where a press goes,
// resizing, the help states, export buttons, page changes by mouse and keyboard.

#include "core/NumberText.h"
#include "data/CsvExport.h"
#include "support/TavoWindow.h"

#include <QAccessible>
#include <QFile>

using tavo::testing::TavoWindow;

namespace {

// The window's children that overlap, from the bottom of the stacking order to its top.
QStringList overlapOrder(const TTavoForm& form) {
    static const QStringList overlapping = {
        QStringLiteral("StepPageControl"), QStringLiteral("YPanel"),   QStringLiteral("XPanel"),
        QStringLiteral("MaxPanel"),        QStringLiteral("MinPanel"), QStringLiteral("VideoPanel"),
        QStringLiteral("HilfeMemo")};
    QStringList order;
    for (QObject* child : form.children())
        if (overlapping.contains(child->objectName()))
            order << child->objectName();
    return order;
}

QString topOverlay(const TTavoForm& form) {
    return overlapOrder(form).constLast();
}

} // namespace

class TestWindowBehaviour : public QObject {
    Q_OBJECT

private slots:
    // The stacking order as built, and what BringToFront makes of it.
    void stackingOrder() {
        TavoWindow f;
        f->VideoPanel->raise();
        QCOMPARE(overlapOrder(*f.form),
                 QStringList({"StepPageControl", "YPanel", "XPanel", "MaxPanel", "MinPanel",
                              "HilfeMemo", "VideoPanel"}));
        f->XPanel->raise();
        QCOMPARE(overlapOrder(*f.form),
                 QStringList({"StepPageControl", "YPanel", "MaxPanel", "MinPanel", "HilfeMemo",
                              "VideoPanel", "XPanel"}));
        // Label2 lies beneath every other child, inside the video's area.
        QCOMPARE(f.form->children().indexOf(f->Label2), 0);
        QVERIFY(f->VideoPanel->geometry().contains(f->Label2->geometry()));
    }

    void pressGoesToTopmostControl_data() {
        QTest::addColumn<QStringList>("raised"); // brought to the front in this order
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("reachesVideo");

        const QStringList videoOnTop = {"VideoPanel"};
        QTest::newRow("X axis covered") << videoOnTop << QPoint(10, 50) << true;
        QTest::newRow("on the X axis")
            << QStringList{"VideoPanel", "XPanel"} << QPoint(10, 50) << false;
        QTest::newRow("grey end of the X axis")
            << QStringList{"VideoPanel", "XPanel"} << QPoint(650, 50) << false;
        QTest::newRow("just below the X axis")
            << QStringList{"VideoPanel", "XPanel"} << QPoint(10, 51) << true;
        QTest::newRow("on the Y axis")
            << QStringList{"VideoPanel", "YPanel"} << QPoint(176, 10) << false;
        QTest::newRow("grey end of the Y axis")
            << QStringList{"VideoPanel", "YPanel"} << QPoint(176, 450) << false;
        QTest::newRow("on a scale point")
            << QStringList{"VideoPanel", "MinPanel"} << QPoint(102, 102) << false;
        QTest::newRow("beside a scale point")
            << QStringList{"VideoPanel", "MinPanel"} << QPoint(103, 102) << true;
        QTest::newRow("covered scale point")
            << QStringList{"MaxPanel", "VideoPanel"} << QPoint(200, 100) << true;
        QTest::newRow("on the help text")
            << QStringList{"VideoPanel", "HilfeMemo"} << QPoint(300, 200) << false;
        QTest::newRow("beside the help text")
            << QStringList{"VideoPanel", "HilfeMemo"} << QPoint(700, 200) << true;
        QTest::newRow("over Label2") << videoOnTop << QPoint(250, 370) << true;
    }

    // A press on a visible marker or on the shown help text stays with that control; only a
    // press where the video is on top reaches the video's handler.
    void pressGoesToTopmostControl() {
        QFETCH(QStringList, raised);
        QFETCH(QPoint, point);
        QFETCH(bool, reachesVideo);
        TavoWindow f;
        for (const QString& name : raised)
            f.control(qPrintable(name))->raise();
        QList<QPoint> presses;
        QObject::connect(
            f->VideoPanel, &tavo::VideoPanel::mouseDown, f.form.get(),
            [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { presses << QPoint(x, y); });
        f.clickAt(point);
        QCOMPARE(presses, reachesVideo ? QList<QPoint>{point} : QList<QPoint>{});
    }

    // With the real calibration handlers: a press on a placed marker or on the shown help text
    // neither places a marker nor hides the help; the same press beside them does.
    void pressOnOverlayDoesNotCalibrate() {
        TavoWindow f;
        const tavo::testing::WindowControls& form = *f.ui;
        QTest::mouseClick(form.XButton, Qt::LeftButton);
        f.clickAt(QPoint(10, 200));
        QCOMPARE(form.XPanel->y(), 200);
        QVERIFY(form.XCheckBox->isChecked());
        QCOMPARE(topOverlay(*f.form), QStringLiteral("XPanel"));

        QTest::mouseClick(form.YButton, Qt::LeftButton);
        f.clickAt(QPoint(300, 200)); // on the X axis line
        QCOMPARE(f.state().ClickMode, uint8_t(tavo::cmYAxis));
        QVERIFY(!form.YCheckBox->isChecked());
        QCOMPARE(form.YPanel->x(), 176);

        f.form->HilfeSpeedButtonClick();
        f.clickAt(QPoint(300, 300)); // on the help text
        QVERIFY(f.form->helpVisible());
        QCOMPARE(f.state().ClickMode, uint8_t(tavo::cmYAxis));

        f.clickAt(QPoint(700, 300)); // on the video: only hides the help
        QVERIFY(!f.form->helpVisible());
        QVERIFY(!form.YCheckBox->isChecked());
        f.clickAt(QPoint(700, 300)); // now places the Y axis
        QCOMPARE(form.YPanel->x(), 700);
        QVERIFY(form.YCheckBox->isChecked());
        QCOMPARE(f.state().ClickMode, uint8_t(tavo::cmNone));
    }

    // What the window shows where Label2 lies is the video, not the label.
    void label2NeverSeen() {
        TavoWindow f;
        f->VideoPanel->raise();
        const QRect place = f->Label2->geometry();
        const QImage window = f.form->grab(place).toImage();
        const QImage video = f->VideoPanel->grab(place).toImage();
        QCOMPARE(window.convertToFormat(QImage::Format_RGB32),
                 video.convertToFormat(QImage::Format_RGB32));
    }

    void resizing_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("larger") << QSize(1400, 700);
        QTest::newRow("as laid out") << QSize(1121, 525);
        QTest::newRow("smaller") << QSize(900, 400);
    }

    // Only the video grows or shrinks: the pages stay 273 wide at the right over the full
    // height, and markers and help text keep their places.
    void resizing() {
        QFETCH(QSize, size);
        TavoWindow f;
        f.form->resize(size);
        const int pagesLeft = size.width() - 273;
        QCOMPARE(f->StepPageControl->geometry(), QRect(pagesLeft, 0, 273, size.height()));
        QCOMPARE(f->VideoPanel->geometry(), QRect(0, 0, pagesLeft, size.height()));
        QCOMPARE(f->XPanel->geometry(), QRect(0, 50, 700, 1));
        QCOMPARE(f->YPanel->geometry(), QRect(176, 0, 1, 520));
        QCOMPARE(f->HilfeMemo->geometry(), QRect(224, 40, 377, 417));
        QCOMPARE(f->StepPageControl->ActivePage()->geometry(), f->StepPageControl->pageRect());
    }

    // In a window narrower than its content the help text and the markers stay inside the
    // video's area: the page control beside it is neither covered nor crossed and takes its
    // clicks, and nothing of them is drawn over it.
    void overlaysStayOverTheVideo() {
        TavoWindow f;
        f->XButton->click();
        f.clickAt({10, 200});
        f->HilfeSpeedButton->click();
        QVERIFY(f.form->helpVisible());
        f.form->resize(700, 525);
        const QRect pages = f->StepPageControl->geometry();
        QCOMPARE(pages.left(), 700 - 273);
        f->StepPageControl->SetActivePage(f->SetTabSheet);
        for (const QPoint& inPages :
             {QPoint(pages.left() + 30, 200), QPoint(pages.left() + 80, 100),
              QPoint(pages.left() + 5, 60)}) {
            QWidget* hit = f.form->childAt(inPages);
            QVERIFY2(hit && (hit == f->StepPageControl || f->StepPageControl->isAncestorOf(hit)),
                     qPrintable(hit ? hit->objectName() : QString("nothing")));
        }
        const QPoint setXAxis = f->XButton->mapTo(f.form.get(), f->XButton->rect().center());
        f.clickAt(setXAxis);
        QCOMPARE(f.state().ClickMode, uint8_t(tavo::cmXAxis));
        // What the window shows over the page control is the page control itself.
        const QImage window = f.form->grab(pages).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage alone =
            f->StepPageControl->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(window, alone);
        // Back at full size the overlays are whole again.
        f.form->resize(1121, 525);
        QVERIFY(f->HilfeMemo->isAncestorOf(f.form->childAt({590, 300})));
        QCOMPARE(f.form->childAt({690, 200}), static_cast<QWidget*>(f->XPanel));
    }

    void helpStates_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("helpVisible");
        QTest::addColumn<QString>("onTop");

        QTest::newRow("after start") << QStringList{} << false << "VideoPanel";
        QTest::newRow("shown") << QStringList{"help 1"} << true << "HilfeMemo";
        QTest::newRow("hidden again") << QStringList{"help 1", "help 1"} << false << "VideoPanel";
        QTest::newRow("shown on every page")
            << QStringList{"help 1", "page 2", "page 3", "page 1"} << true << "HilfeMemo";
        QTest::newRow("hidden from another page")
            << QStringList{"help 1", "page 2", "help 2"} << false << "VideoPanel";
        QTest::newRow("shown from the last page")
            << QStringList{"page 3", "help 3"} << true << "HilfeMemo";
        QTest::newRow("covered") << QStringList{"help 1", "hide markers"} << true << "VideoPanel";
        QTest::newRow("covered, first press only clears")
            << QStringList{"help 1", "hide markers", "help 2"} << false << "VideoPanel";
        QTest::newRow("covered, second press shows")
            << QStringList{"help 1", "hide markers", "help 2", "help 2"} << true << "HilfeMemo";
        QTest::newRow("shown over a placed marker")
            << QStringList{"marker", "help 1"} << true << "HilfeMemo";
        QTest::newRow("hiding covers a placed marker")
            << QStringList{"marker", "help 1", "help 1"} << false << "VideoPanel";
    }

    // The help buttons of all three pages toggle the help text; "hide markers" presses
    // "Marker unsichtbar" on its page, "marker" brings a marker over the video.
    void helpStates() {
        QFETCH(QStringList, steps);
        QFETCH(bool, helpVisible);
        QFETCH(QString, onTop);
        TavoWindow f;
        const tavo::testing::WindowControls& form = *f.ui;
        tavo::PictureButton* helpButtons[] = {form.SpeedButton2, form.SpeedButton1,
                                              form.HilfeSpeedButton};
        tavo::TabSheet* pages[] = {form.LoadTabSheet, form.SetTabSheet, form.AblaufTabSheet};
        form.VideoPanel->raise();
        for (const QString& step : steps) {
            const int number = step.right(1).toInt();
            if (step.startsWith(QLatin1String("help"))) {
                QVERIFY(helpButtons[number - 1]->isVisible());
                QTest::mouseClick(helpButtons[number - 1], Qt::LeftButton);
            } else if (step.startsWith(QLatin1String("page"))) {
                form.StepPageControl->SetActivePage(pages[number - 1]);
            } else if (step == QLatin1String("hide markers")) {
                form.StepPageControl->SetActivePage(form.SetTabSheet);
                QTest::mouseClick(form.ButtonHide, Qt::LeftButton);
            } else if (step == QLatin1String("marker")) {
                form.XPanel->raise();
            }
        }
        QCOMPARE(f.form->helpVisible(), helpVisible);
        QCOMPARE(topOverlay(*f.form), onTop);
        // The help text never covers the page control.
        QVERIFY(!form.HilfeMemo->geometry().intersects(form.StepPageControl->geometry()));
    }

    // Text typed into the shown help stays there, with its caret, after hiding and showing.
    void helpKeepsEdits() {
        TavoWindow f;
        const tavo::testing::WindowControls& form = *f.ui;
        f.form->HilfeSpeedButtonClick();
        f.clickAt(QPoint(300, 60));
        QVERIFY(form.HilfeMemo->hasFocus());
        QTest::keyClicks(form.HilfeMemo, QStringLiteral("Notiz"));
        const QString edited = form.HilfeMemo->toPlainText();
        const int caret = form.HilfeMemo->textCursor().position();
        QVERIFY(edited.contains(QStringLiteral("Notiz")));
        f.form->HilfeSpeedButtonClick();
        f.form->HilfeSpeedButtonClick();
        QCOMPARE(form.HilfeMemo->toPlainText(), edited);
        QCOMPARE(form.HilfeMemo->textCursor().position(), caret);
    }

    // Errors of the film handlers reach the error display: a film that cannot be opened, then
    // a step with no film open.
    void errorsOfHandlersAreShown() {
        QTemporaryDir folder;
        const QString notAFilm = folder.filePath(QStringLiteral("kaputt.mpeg"));
        QFile file(notAFilm);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("kein Film\n").repeated(100));
        file.close();
        TavoWindow f;
        f.dialogs.expectFile(notAFilm);
        f.dialogs.expectError();
        QTest::mouseClick(f->LadenSpeedButton, Qt::LeftButton);
        QCOMPARE(f.dialogs.last().title, tavo::applicationTitle());
        QVERIFY(!f.dialogs.last().text.isEmpty());

        f->StepPageControl->SetActivePage(f->SetTabSheet);
        f.dialogs.expectError();
        QTest::mouseClick(f->Plus1SpeedButton, Qt::LeftButton);
        QCOMPARE(f.dialogs.last().title, tavo::applicationTitle());
        QCOMPARE(f.dialogs.last().text, QStringLiteral("Kein MCI-Gerät geöffnet."));
        QVERIFY(f.dialogs.allConsumed());
    }

    // A click on the position label reaches its handler, which shows the frame on screen.
    void positionLabelClick() {
        TavoWindow f;
        f->StepPageControl->SetActivePage(f->SetTabSheet);
        f->VideoMediaPlayer->Step();
        const QString shown = QString::number(f->VideoMediaPlayer->Position());
        QVERIFY(shown != QLatin1String("0"));
        QVERIFY(f->PosLabel->text() != shown);
        QTest::mouseClick(f->PosLabel, Qt::LeftButton);
        QCOMPARE(f->PosLabel->text(), shown);
    }

    void exportButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("fileName"); // empty: the dialog is cancelled
        QTest::addColumn<QString>("error");    // the error shown, if any
        const int calc = static_cast<int>(tavo::ExportForm::Spreadsheet);
        const int geo = static_cast<int>(tavo::ExportForm::GeoGebra);
        QTest::newRow("spreadsheet") << "SpeichernSpeedButton" << calc << "calc.csv"
                                     << "";
        QTest::newRow("GeoGebra") << "SpeichernGeoSpeedButton" << geo << "geo.csv"
                                  << "";
        QTest::newRow("spreadsheet cancelled") << "SpeichernSpeedButton" << calc << ""
                                               << "";
        QTest::newRow("GeoGebra cancelled") << "SpeichernGeoSpeedButton" << geo << ""
                                            << "";
        QTest::newRow("folder missing") << "SpeichernSpeedButton" << calc << "fehlt/calc.csv"
                                        << "Ungültiger Dateiname.";
    }

    // Each export button asks for a file in its own save dialog and writes the table in its
    // form; only a written file counts the rows as exported.
    void exportButtons() {
        QFETCH(QString, button);
        QFETCH(int, form);
        QFETCH(QString, fileName);
        QFETCH(QString, error);
        const auto exportForm = static_cast<tavo::ExportForm>(form);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        TavoWindow f;
        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        f.clickAt({110, 306});
        QCOMPARE(f.row(1), QStringList({QString("-0") + tavo::LocaleDecimalSeparator() + "40",
                                        QString("-5") + tavo::LocaleDecimalSeparator() + "00",
                                        QString("-3") + tavo::LocaleDecimalSeparator() + "00"}));
        QVERIFY(f.session().hasUnexportedPoints());

        const QString path = fileName.isEmpty() ? QString() : folder.filePath(fileName);
        f.dialogs.expectFile(path);
        if (!error.isEmpty())
            f.dialogs.expectError();
        QTest::mouseClick(f.control<QPushButton>(qPrintable(button)), Qt::LeftButton);

        QVERIFY(f.dialogs.allConsumed());
        const tavo::FileDialogState& shown = f.dialogs.fileDialogs().front();
        const tavo::ExportDialogSettings settings = tavo::ExportDialogSettingsFor(exportForm);
        QCOMPARE(shown.title, settings.title);
        QCOMPARE(shown.filter, settings.filter);
        QCOMPARE(shown.defaultSuffix, QStringLiteral("csv"));
        QCOMPARE(shown.initialDir, QStringLiteral("."));
        QVERIFY(shown.save);

        const bool written = !path.isEmpty() && error.isEmpty();
        QCOMPARE(f.session().hasUnexportedPoints(), !written);
        if (!error.isEmpty()) {
            QCOMPARE(f.dialogs.last().title, tavo::applicationTitle());
            QCOMPARE(f.dialogs.last().text, error);
        }
        QCOMPARE(QFile::exists(path), written);
        if (written) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), tavo::ExportText(f.session(), exportForm));
        }
    }

    // Regional settings whose decimal separator has no Latin-1 byte (Arabic, Persian): the
    // grid shows their separator, the spreadsheet file gets "," and GeoGebra ".".
    void separatorOutsideLatin1() {
        struct PersianSettings {
            const QByteArray saved = qgetenv("LC_ALL");
            PersianSettings() { qputenv("LC_ALL", "fa_IR.UTF-8"); }
            ~PersianSettings() {
                qputenv("LC_ALL", saved);
                tavo::ReloadLocaleDecimalSeparator();
            }
        } persianSettings;
        TavoWindow f;
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(f.form.get(), &change);
        const QChar persian = tavo::LocaleDecimalSeparator();
        QVERIFY(persian.unicode() > 0xff);
        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        f.clickAt({110, 306});
        QCOMPARE(f.row(1),
                 QStringList({QString("-0") + persian + "40", QString("-5") + persian + "00",
                              QString("-3") + persian + "00"}));
        QTemporaryDir folder;
        const QString calc = folder.filePath("calc.csv"), geo = folder.filePath("geo.csv");
        f.dialogs.expectFile(calc);
        f->SpeichernSpeedButton->click();
        f.dialogs.expectFile(geo);
        f->SpeichernGeoSpeedButton->click();
        const auto bytesOf = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
        };
        QCOMPARE(bytesOf(calc), QByteArray("t/s;x/mm;y/mm\r\n-0,40;-5,00;-3,00\r\n"));
        QCOMPARE(bytesOf(geo), QByteArray("t/s,x/mm,y/mm\r\n-0.40,-5.00,-3.00\r\n"));
    }

    // Tab and Shift+Tab leave the table for the page control instead of walking its cells.
    void tabLeavesTheTable() {
        TavoWindow f;
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        f.clickAt({110, 306});
        f.clickAt({110, 306});
        for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
            f->DatenStringGrid->setFocus();
            QVERIFY(f->DatenStringGrid->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->StepPageControl));
        }
    }

    // Neither Tab nor Ctrl+Tab ever puts the focus into the help text while the video covers
    // it; once shown it takes the focus, and covering it sends the focus elsewhere.
    void coveredHelpTextTakesNoFocus() {
        TavoWindow f;
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        const auto walk = [&](Qt::KeyboardModifiers modifiers, int presses = 40) {
            bool reachedHelp = false;
            for (int i = 0; i < presses; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
                reachedHelp = reachedHelp || f->HilfeMemo->hasFocus();
            }
            return reachedHelp;
        };
        f->StepPageControl->setFocus();
        QVERIFY(!walk(Qt::NoModifier));
        QVERIFY(!walk(Qt::ShiftModifier));
        // Ctrl+Tab turns the pages: the film page, the set-up page, the refused recording page.
        f->StepPageControl->setFocus();
        f.dialogs.expectMessage();
        QVERIFY(!walk(Qt::ControlModifier, 2));
        QCOMPARE(f->StepPageControl->ActivePage(), f->SetTabSheet);

        f->HilfeSpeedButton->click();
        f->StepPageControl->setFocus();
        QVERIFY(walk(Qt::NoModifier));
        f->HilfeMemo->setFocus();
        f->StepPageControl->SetActivePage(f->SetTabSheet);
        f->ButtonHide->click(); // covers the help text, which still counts as shown
        QVERIFY(f.form->helpVisible());
        QVERIFY(!f->HilfeMemo->hasFocus());
        const QString text = f->HilfeMemo->toPlainText();
        QTest::keyClicks(QApplication::focusWidget(), "abc");
        QCOMPARE(f->HilfeMemo->toPlainText(), text);
    }

    // A screen reader finds the three pages by their captions and changes the page through a
    // tab's press action, with the handlers of a user's click: refused while the calibration
    // is incomplete, set up and scaled once it is complete.
    void pagesOnTheAccessibilityBus() {
        TavoWindow f;
        QAccessibleInterface* pages = QAccessible::queryAccessibleInterface(f->StepPageControl);
        QAccessibleInterface* tabs = nullptr;
        for (int i = 0; i < pages->childCount(); ++i)
            if (pages->child(i)->role() == QAccessible::PageTabList)
                tabs = pages->child(i);
        QVERIFY(tabs);
        QStringList names;
        for (int i = 0; i < tabs->childCount(); ++i)
            names << tabs->child(i)->text(QAccessible::Name);
        QCOMPARE(names, QStringList({"1. Filmauswahl", "2. Initialisierung", "3. Aufzeichnung"}));
        const auto press = [&](int tab) {
            tabs->child(tab)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
        };
        f.dialogs.expectMessage();
        press(2);
        QCOMPARE(f.dialogs.last().text, QStringLiteral("Initialisierung unvollständig!"));
        QCOMPARE(f->StepPageControl->ActivePage(), f->SetTabSheet);
        QVERIFY(tabs->child(1)->state().selected);
        f.calibrate();
        press(2);
        QCOMPARE(f->StepPageControl->ActivePage(), f->AblaufTabSheet);
        QVERIFY(f.state().RecordingActive);
        QCOMPARE(f.state().MmPerPixel, 0.5f);
    }

    // Both the mouse and Ctrl+Tab reach every page of the window's page control.
    void pagesByMouseAndKeyboard() {
        TavoWindow f;
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        tavo::PageControl* pages = f->StepPageControl;
        const auto clickTab = [&](int index) {
            f.clickAt(pages->mapTo(f.form.get(), pages->TabRect(index).center()));
        };
        clickTab(1);
        QCOMPARE(pages->ActivePage(), f->SetTabSheet);
        clickTab(0);
        QCOMPARE(pages->ActivePage(), f->LoadTabSheet);
        // The recording page is refused while the calibration is incomplete.
        f.dialogs.expectMessage();
        clickTab(2);
        QCOMPARE(f.dialogs.last().text, QStringLiteral("Initialisierung unvollständig!"));
        QCOMPARE(pages->ActivePage(), f->SetTabSheet);
        // That refused entry set nothing up, so leaving asks nothing.
        clickTab(0);
        QCOMPARE(pages->ActivePage(), f->LoadTabSheet);
        QVERIFY(!f.state().RecordingActive);
        QCOMPARE(f.dialogs.shown().size(), size_t(1));
        f->fpsEdit->setFocus();
        QTest::keyClick(f->fpsEdit, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->ActivePage(), f->SetTabSheet);
        f->XButton->setFocus();
        QTest::keyClick(f->XButton, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(pages->ActivePage(), f->LoadTabSheet);
    }
};

QTEST_MAIN(TestWindowBehaviour)
#include "test_window_behaviour.moc"
