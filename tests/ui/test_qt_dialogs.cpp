// The real question box of the program: "&Ja" left of "&Nein" on every desktop's button order,
// "&Ja" the default, Esc "&Nein", closing the box neither; centred on the screen.

#include "support/TavoWindow.h"
#include "ui/dialogs/DialogSeam.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <functional>

using tavo::DialogAnswer;

namespace {

// Orders dialog buttons the way one desktop does.
class ButtonOrderStyle : public QProxyStyle {
public:
    explicit ButtonOrderStyle(int layout) : layout_(layout) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonLayout)
            return layout_;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    int layout_;
};

QPushButton* buttonNamed(QWidget* box, const QString& text) {
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

struct SeenBox {
    QString title;
    QString text;
    int jaLeft = -1;
    int neinLeft = -1;
    bool jaIsDefault = false;
    QPoint centre;
};

// Looks at the next box that opens, then lets `answer` end it.
void lookAtNextBox(SeenBox& seen, const std::function<void(QMessageBox*)>& answer) {
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        QPushButton* ja = buttonNamed(box, QStringLiteral("&Ja"));
        QPushButton* nein = buttonNamed(box, QStringLiteral("&Nein"));
        if (ja && nein) {
            seen.jaLeft = ja->mapToGlobal(QPoint()).x();
            seen.neinLeft = nein->mapToGlobal(QPoint()).x();
            seen.jaIsDefault = box->defaultButton() == ja;
        }
        seen.centre = box->frameGeometry().center();
        answer(box);
    });
}

// Asks the question with the real dialogs; `answer` looks at the open box and ends it.
DialogAnswer ask(SeenBox& seen, const std::function<void(QMessageBox*)>& answer,
                 DialogAnswer preferred = DialogAnswer::Yes) {
    lookAtNextBox(seen, answer);
    // The window asking stands in a corner of the screen; the box still comes up in the middle.
    QWidget window;
    window.setGeometry(10, 10, 300, 200);
    window.show();
    tavo::QtDialogs dialogs;
    return dialogs.askYesNo(&window, QStringLiteral("Warnung"), QStringLiteral("Sicher?"),
                            preferred);
}

} // namespace

class QtDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void buttonsInTheirOrderEverywhere_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("Windows") << int(QDialogButtonBox::WinLayout);
        QTest::newRow("macOS") << int(QDialogButtonBox::MacLayout);
        QTest::newRow("KDE") << int(QDialogButtonBox::KdeLayout);
        QTest::newRow("GNOME") << int(QDialogButtonBox::GnomeLayout);
        QTest::newRow("Android") << int(QDialogButtonBox::AndroidLayout);
    }
    void buttonsInTheirOrderEverywhere() {
        QFETCH(int, layout);
        QApplication::setStyle(new ButtonOrderStyle(layout));
        SeenBox seen;
        const DialogAnswer answer = ask(seen, [](QMessageBox* box) {
            QTest::keyClick(box, Qt::Key_Return); // the default button
        });
        QCOMPARE(seen.title, QStringLiteral("Warnung"));
        QCOMPARE(seen.text, QStringLiteral("Sicher?"));
        QVERIFY(seen.jaLeft >= 0 && seen.neinLeft >= 0);
        QVERIFY2(seen.jaLeft < seen.neinLeft, "\"&Ja\" stands right of \"&Nein\"");
        QVERIFY(seen.jaIsDefault);
        QCOMPARE(answer, DialogAnswer::Yes);
        const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
        QVERIFY2(
            (seen.centre - screenCentre).manhattanLength() <= 2,
            qPrintable(
                QStringLiteral("box centred at %1,%2").arg(seen.centre.x()).arg(seen.centre.y())));
    }

    // A question about losing something answers "Nein" to Enter, with "&Ja" still on the left.
    void enterGivesNoWhereNoIsPreferred() {
        SeenBox seen;
        const DialogAnswer answer = ask(
            seen, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, DialogAnswer::No);
        QVERIFY(!seen.jaIsDefault);
        QVERIFY(seen.jaLeft < seen.neinLeft);
        QCOMPARE(answer, DialogAnswer::No);
    }

    void howTheBoxWasEnded_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("answer");
        QTest::newRow("Ja") << "Ja" << int(DialogAnswer::Yes);
        QTest::newRow("Nein") << "Nein" << int(DialogAnswer::No);
        QTest::newRow("Esc") << "Esc" << int(DialogAnswer::No);
        QTest::newRow("closed") << "closed" << int(DialogAnswer::Closed);
    }
    void howTheBoxWasEnded() {
        QFETCH(QString, ending);
        QFETCH(int, answer);
        SeenBox seen;
        const DialogAnswer given = ask(seen, [ending](QMessageBox* box) {
            if (ending == "Esc")
                QTest::keyClick(box, Qt::Key_Escape);
            else if (ending == "closed")
                box->close();
            else
                buttonNamed(box, "&" + ending)->click();
        });
        QCOMPARE(int(given), answer);
    }

    // The window's own leave question, on a desktop that puts "No" first.
    void leaveQuestionOfTheWindow() {
        QApplication::setStyle(new ButtonOrderStyle(QDialogButtonBox::GnomeLayout));
        tavo::QtDialogs real;
        tavo::testing::TavoWindow f(tavo::testing::TavoWindow::DefaultFrames, real);
        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        f.clickAt({110, 306});
        SeenBox seen;
        lookAtNextBox(seen, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        f.clickTab(f->LoadTabSheet);
        QCOMPARE(seen.title, QStringLiteral("Warnung"));
        QCOMPARE(seen.text,
                 QStringLiteral("Beim Verlassen werden die Aufzeichnungsdaten gelöscht! Sicher?"));
        QVERIFY(seen.jaLeft >= 0 && seen.jaLeft < seen.neinLeft);
        QVERIFY(seen.jaIsDefault);
        QCOMPARE(f->StepPageControl->ActivePage(), f->AblaufTabSheet); // Esc answered "Nein"
    }
};

QTEST_MAIN(QtDialogsTest)
#include "test_qt_dialogs.moc"
