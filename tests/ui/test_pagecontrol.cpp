/*
 * Drives a three-page tab control through mouse, keyboard, accessibility and direct calls, and
 * checks the page it ends on, the order of its signals and the geometry of its tabs. Each test
 * builds its own fixture, shows the window, and only then acts, because visibility and keyboard
 * focus depend on a shown, active window. The fixture's signal handlers append text lines to a
 * shared log, which the page-change test clears after setup and compares as a whole with the
 * expected lines. The table-driven tests repeat this for each data row with a fresh fixture.
 */
#include "ui/controls/PageControl.h"

#include <QAccessible>
#include <QtTest>

using tavo::PageControl;
using tavo::TabSheet;

namespace {

enum class Action {
    ClickTab,
    CtrlTab,
    CtrlShiftTab,
    ArrowRight,
    ArrowLeft,
    Program,
    AccessiblePress
};

// A page control with the program's three pages; every show and change is written to a log
// together with the page that counts as active at that moment.
struct Pages {
    // Declared before the control because members are constructed in this order and the control
    // takes the window as its parent. The window also deletes the control, so the raw pointer
    // needs no delete.
    QWidget window;
    PageControl* control;
    QWidget* field[3];
    QStringList log;

    explicit Pages(int width) : control(new PageControl(&window)) {
        QFont font(QStringLiteral("DejaVu Sans Condensed"));
        font.setPixelSize(11);
        // Set on the parent so that the control inherits it. The fixed pixel size matters because
        // the tabs must be at least as wide as their captions.
        window.setFont(font);
        window.resize(width + 20, 525);
        control->setGeometry(10, 0, width, 525);
        const char* captions[] = {"1. Filmauswahl", "2. Initialisierung", "3. Aufzeichnung"};
        for (int i = 0; i < 3; ++i) {
            TabSheet* page = control->addPage(QString::fromUtf8(captions[i]));
            field[i] = new QWidget(page);
            field[i]->setFocusPolicy(Qt::StrongFocus);
            // The active page is read inside the handler, so the line captures the state at the
            // moment of the signal. The last field is 1 or 0 and tells whether that still active
            // page is visible.
            QObject::connect(page, &TabSheet::shown, [this, i] {
                log << QStringLiteral("show %1, active %2, old page visible %3")
                           .arg(i)
                           .arg(control->indexOf(control->ActivePage()))
                           .arg(control->ActivePage()->isVisible());
            });
        }
        QObject::connect(control, &PageControl::changed, [this] {
            log << QStringLiteral("change, active %1").arg(control->indexOf(control->ActivePage()));
        });
    }

    bool showActive() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

// The page tab list among the control's accessible children.
QAccessibleInterface* tabList(PageControl* control) {
    // The list is found by its role, not its position, so the accessibility test can check its
    // index separately. A control without an interface or without a tab list gives null.
    QAccessibleInterface* whole = QAccessible::queryAccessibleInterface(control);
    for (int i = 0; whole && i < whole->childCount(); ++i)
        if (whole->child(i)->role() == QAccessible::PageTabList)
            return whole->child(i);
    return nullptr;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once per row.
class TestPageControl : public QObject {
    Q_OBJECT

private slots:
    void pageChanges_data() {
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("target"); // tab clicked or page set by the program
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("byUser");

        // Values follow the column order: action, from, target, expected, byUser. A target of -1
        // marks actions that don't use one. Ctrl+Tab wraps around at the ends (2 to 0, 0 to 2),
        // while the arrow keys stop there.
        QTest::newRow("click on another tab") << Action::ClickTab << 0 << 2 << 2 << true;
        QTest::newRow("click on the active tab") << Action::ClickTab << 1 << 1 << 1 << true;
        QTest::newRow("Ctrl+Tab") << Action::CtrlTab << 0 << -1 << 1 << true;
        QTest::newRow("Ctrl+Tab from the last page") << Action::CtrlTab << 2 << -1 << 0 << true;
        QTest::newRow("Ctrl+Shift+Tab from the first page")
            << Action::CtrlShiftTab << 0 << -1 << 2 << true;
        QTest::newRow("right arrow") << Action::ArrowRight << 1 << -1 << 2 << true;
        QTest::newRow("right arrow on the last page") << Action::ArrowRight << 2 << -1 << 2 << true;
        QTest::newRow("left arrow on the first page") << Action::ArrowLeft << 0 << -1 << 0 << true;
        QTest::newRow("press action of a tab") << Action::AccessiblePress << 0 << 2 << 2 << true;
        QTest::newRow("press action of the active tab")
            << Action::AccessiblePress << 1 << 1 << 1 << true;
        QTest::newRow("set by the program") << Action::Program << 0 << 2 << 2 << false;
        QTest::newRow("program sets the active page") << Action::Program << 1 << 1 << 1 << false;
    }

    // A user change shows the new page while the old one is still active and visible, then
    // runs the change handler with the new page active; a change by the program only shows.
    void pageChanges() {
        QFETCH(Action, action);
        QFETCH(int, from);
        QFETCH(int, target);
        QFETCH(int, expected);
        QFETCH(bool, byUser);

        Pages pages(273);
        QVERIFY(pages.showActive());
        pages.control->SetActivePage(pages.control->Page(from));
        // Selecting the starting page can itself log a show, so the log is emptied before the
        // action under test.
        pages.log.clear();
        PageControl* control = pages.control;

        switch (action) {
        case Action::ClickTab:
            QTest::mouseClick(control, Qt::LeftButton, {}, control->TabRect(target).center());
            break;
        case Action::CtrlTab:
        case Action::CtrlShiftTab:
            // Focus goes to a widget inside the page, so the shortcut has to work from the page's
            // content and not just from the tab strip.
            pages.field[from]->setFocus();
            QVERIFY(pages.field[from]->hasFocus());
            QTest::keyClick(pages.field[from], Qt::Key_Tab,
                            action == Action::CtrlTab ? Qt::ControlModifier
                                                      : Qt::ControlModifier | Qt::ShiftModifier);
            break;
        case Action::ArrowRight:
        case Action::ArrowLeft:
            control->setFocus();
            QTest::keyClick(control, action == Action::ArrowRight ? Qt::Key_Right : Qt::Key_Left);
            break;
        case Action::Program:
            control->SetActivePage(control->Page(target));
            break;
        case Action::AccessiblePress: {
            QAccessibleInterface* tab = tabList(control)->child(target);
            QVERIFY(tab && tab->actionInterface());
            tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            break;
        }
        }

        QStringList expectedLog;
        // Staying on the same page must log nothing at all. For the right arrow from page 1 the
        // log must be "show 2, active 1, old page visible 1" and then "change, active 2".
        if (expected != from) {
            expectedLog
                << QStringLiteral("show %1, active %2, old page visible 1").arg(expected).arg(from);
            if (byUser)
                expectedLog << QStringLiteral("change, active %1").arg(expected);
        }
        QCOMPARE(pages.log, expectedLog);
        QCOMPARE(control->indexOf(control->ActivePage()), expected);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(control->Page(i)->isVisible(), i == expected);
    }

    // On the accessibility bus the strip is a page tab list of one named page tab per page; the
    // tab of the shown page is the selected one; the pages follow the strip.
    void accessibleTabs() {
        Pages pages(273);
        QVERIFY(pages.showActive());
        PageControl* control = pages.control;
        control->SetActivePage(control->Page(1));
        QAccessibleInterface* list = tabList(control);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::PageTabList);
        QCOMPARE(list->parent(), QAccessible::queryAccessibleInterface(control));
        QCOMPARE(list->childCount(), 3);
        // Accessible rectangles are in screen coordinates, so the control's rectangle is mapped to
        // the screen before the comparison.
        const QRect controlRect(control->mapToGlobal(QPoint()), control->size());
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface* tab = list->child(i);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            QCOMPARE(tab->text(QAccessible::Name), control->Page(i)->caption());
            QCOMPARE(tab->state().selected, i == 1);
            QCOMPARE(tab->parent(), list);
            QCOMPARE(list->indexOfChild(tab), i);
            QVERIFY(controlRect.contains(tab->rect()));
            QCOMPARE(tab->actionInterface()->actionNames(),
                     QStringList{QAccessibleActionInterface::pressAction()});
        }
        QAccessibleInterface* whole = QAccessible::queryAccessibleInterface(control);
        QCOMPARE(whole->childCount(), 1 + 3);
        QCOMPARE(whole->indexOfChild(list), 0);
        // The tab list takes index 0, so page n is child n + 1 and page 1 is child 2.
        QCOMPARE(whole->child(2)->object(), static_cast<QObject*>(control->Page(1)));
    }

    void everyTabVisibleAndClickable_data() {
        QTest::addColumn<int>("width");
        // The row names describe the wrapping, but the test doesn't count rows; it checks only
        // containment, overlap, caption width and clicks.
        QTest::newRow("window width") << 273;
        QTest::newRow("two rows") << 180;
        QTest::newRow("one tab a row") << 110;
    }

    // However narrow the control, the tabs wrap into rows: each lies inside the control, none
    // overlaps another or the pages, and a click on each selects its page.
    void everyTabVisibleAndClickable() {
        QFETCH(int, width);
        Pages pages(width);
        QVERIFY(pages.showActive());
        PageControl* control = pages.control;
        const QRect area = control->pageRect();
        for (int i = 0; i < 3; ++i) {
            const QRect tab = control->TabRect(i);
            QVERIFY2(control->rect().contains(tab), qPrintable(QString::number(i)));
            // QRect's bottom is top + height - 1, so a tab with top 0 and height 20 ends at 19 and
            // may touch a page area that starts at 20.
            QVERIFY(tab.bottom() < area.top());
            QVERIFY(tab.width() >=
                    control->fontMetrics().horizontalAdvance(control->Page(i)->caption()));
            // Comparing with earlier tabs only covers each pair once.
            for (int j = 0; j < i; ++j)
                QVERIFY(!tab.intersects(control->TabRect(j)));
        }
        // In this order each later click lands on a tab that isn't active. The page area was read
        // before the clicks, so it must stay the same whichever tab is selected.
        for (int i : {2, 0, 1}) {
            QTest::mouseClick(control, Qt::LeftButton, {}, control->TabRect(i).center());
            QCOMPARE(control->ActivePage(), control->Page(i));
            QCOMPARE(control->Page(i)->geometry(), area);
        }
    }
};

QTEST_MAIN(TestPageControl)
#include "test_pagecontrol.moc"
