/*
 * Draws a strip of tabs above a stack of child pages and keeps one page active. updateLayout turns
 * captions, font and width into tabRects_ and stripBottom_; painting, hit testing and pageRect
 * read these, so it has to run after anything that changes them. Clicks, arrow keys, shortcuts and
 * calls from the program all end in switchTo, which alone replaces an active page by another.
 */
#include "ui/controls/PageControl.h"

#include "ui/controls/PageControlAccessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace tavo {

namespace {
constexpr int StripMargin = 2; // space left and right of the tab strip and above its first row
constexpr int TabPadding = 5;  // space left and right of a tab's caption
constexpr int PageInset = 2;   // frame width around the pages
} // namespace

TabSheet::TabSheet(const QString& caption, PageControl* owner)
    : QWidget(owner), caption_(caption), owner_(owner) {
    setAccessibleName(caption);
}

PageControl::PageControl(QWidget* parent) : QWidget(parent) {
    // The factory has to be installed before Qt is first asked for this control's accessible
    // interface.
    installPageControlAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages round while the focus is in this control.
    const auto next = [this] { selectNeighbour(+1, true); };
    const auto previous = [this] { selectNeighbour(-1, true); };
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this, next, Qt::WidgetWithChildrenShortcut);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this, previous,
                  Qt::WidgetWithChildrenShortcut);
    // Qt often reports Shift+Tab as Key_Backtab, so the backward shortcut is registered under both
    // keys.
    new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this, previous,
                  Qt::WidgetWithChildrenShortcut);
}

TabSheet* PageControl::addPage(const QString& caption) {
    // The page becomes a child widget and is deleted with the control. pages_ holds plain
    // pointers, so a page has to live as long as the control.
    auto* page = new TabSheet(caption, this);
    pages_.push_back(page);
    // The first page becomes active without shown() or changed() being emitted. Later pages are
    // hidden explicitly, since showing the control would otherwise show them too.
    if (!active_)
        active_ = page;
    else
        page->hide();
    // The new tab may open another row, which moves stripBottom_ and with it the area of every
    // page.
    updateLayout();
    return page;
}

TabSheet* PageControl::Page(int index) const {
    if (index < 0 || index >= PageCount())
        return nullptr;
    return pages_[static_cast<size_t>(index)];
}

int PageControl::indexOf(const TabSheet* page) const {
    const auto it = std::find(pages_.begin(), pages_.end(), page);
    return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

void PageControl::SetActivePage(TabSheet* page) {
    switchTo(page, false);
}

void PageControl::SelectPageByUser(TabSheet* page) {
    switchTo(page, true);
}

void PageControl::switchTo(TabSheet* page, bool byUser) {
    // Null, the page already active and a page of another control are ignored, so no signal is
    // emitted for them.
    if (!page || page == active_ || indexOf(page) < 0)
        return;
    TabSheet* previous = active_;
    page->setGeometry(pageRect());
    page->show();
    // active_ still names the old page here, so a slot that calls ActivePage() gets the page being
    // left.
    emit page->shown();
    if (previous)
        previous->hide();
    active_ = page;
    // The tabs are painted by this control, not by the pages, so the highlight moves only with a
    // repaint.
    update();
    if (byUser)
        emit changed();
}

void PageControl::selectNeighbour(int step, bool wrap) {
    const int count = PageCount();
    if (count == 0)
        return;
    int index = indexOf(active_) + step;
    // Adding count keeps the left operand of % from being negative: with 3 pages, -1 becomes 2 and
    // 3 becomes 0. This suffices for steps of one.
    if (wrap)
        index = (index + count) % count;
    else if (index < 0 || index >= count)
        return;
    SelectPageByUser(Page(index));
}

QRect PageControl::TabRect(int index) const {
    if (index < 0 || index >= static_cast<int>(tabRects_.size()))
        return {};
    return tabRects_[static_cast<size_t>(index)];
}

QRect PageControl::pageRect() const {
    // With a 273 x 200 control and stripBottom_ 22, the frame is 178 high and the pages get 269 x
    // 174 at (2, 24).
    return QRect(0, stripBottom_, width(), height() - stripBottom_)
        .adjusted(PageInset, PageInset, -PageInset, -PageInset);
}

QSize PageControl::sizeHint() const {
    return {273, 200};
}

void PageControl::updateLayout() {
    const QFontMetrics metrics = fontMetrics();
    const int tabHeight = metrics.height() + 6;
    // At least 1, so a control narrower than its margins still gets a layout, with one tab per
    // row.
    const int available = std::max(1, width() - 2 * StripMargin);

    // Fill rows from the left; a tab that does not fit starts the next row.
    std::vector<std::vector<int>> rows(1);
    std::vector<int> widths;
    int rowWidth = 0;
    for (const TabSheet* page : pages_) {
        const int w = metrics.horizontalAdvance(page->caption()) + 2 * TabPadding;
        // An empty row takes its tab whatever the width, so a tab wider than the strip gets a row
        // of its own and no row stays empty.
        if (!rows.back().empty() && rowWidth + w > available) {
            rows.emplace_back();
            rowWidth = 0;
        }
        // widths grows by one per page, so its size before the push is the index of the current
        // page.
        rows.back().push_back(static_cast<int>(widths.size()));
        widths.push_back(w);
        rowWidth += w;
    }

    // Several rows are stretched to the full width, as one block of tabs.
    tabRects_.assign(widths.size(), QRect());
    const bool justify = rows.size() > 1;
    for (size_t r = 0; r < rows.size(); ++r) {
        int used = 0;
        for (int i : rows[r])
            used += widths[static_cast<size_t>(i)];
        int spare = justify ? std::max(0, available - used) : 0;
        int x = StripMargin;
        const int y = StripMargin + static_cast<int>(r) * tabHeight;
        for (size_t k = 0; k < rows[r].size(); ++k) {
            const int i = rows[r][k];
            // Dividing what is left by the tabs still to come uses up the rounding remainder. With
            // 10 spare pixels and 3 tabs the extras are 3, 3 and 4, so the row ends flush at the
            // right.
            const int extra = spare / static_cast<int>(rows[r].size() - k);
            spare -= extra;
            const int w = widths[static_cast<size_t>(i)] + extra;
            tabRects_[static_cast<size_t>(i)] = QRect(x, y, w, tabHeight);
            x += w;
        }
    }
    // Without pages there is still one empty row, so the strip keeps the height of one row.
    stripBottom_ = StripMargin + static_cast<int>(rows.size()) * tabHeight;

    const QRect area = pageRect();
    for (TabSheet* page : pages_)
        page->setGeometry(area);
    update();
}

// Tests the laid-out rectangles, which do not overlap, and not the enlarged one painted for the
// active tab. Returns -1 for the margins and the empty space beside the tabs.
int PageControl::tabAt(const QPoint& pos) const {
    for (size_t i = 0; i < tabRects_.size(); ++i)
        if (tabRects_[i].contains(pos))
            return static_cast<int>(i);
    return -1;
}

void PageControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor darkShadow = palette().color(QPalette::Shadow);
    // Both ends are inclusive, matching QRect::right() and bottom(), hence the + 1 in the lengths.
    const auto hLine = [&painter](int x1, int x2, int y, const QColor& colour) {
        painter.fillRect(QRect(x1, y, x2 - x1 + 1, 1), colour);
    };
    const auto vLine = [&painter](int x, int y1, int y2, const QColor& colour) {
        painter.fillRect(QRect(x, y1, 1, y2 - y1 + 1), colour);
    };

    // The raised frame around the pages.
    const QRect frame(0, stripBottom_, width(), height() - stripBottom_);
    hLine(frame.left(), frame.right(), frame.top(), light);
    vLine(frame.left(), frame.top(), frame.bottom(), light);
    hLine(frame.left() + 1, frame.right(), frame.bottom(), darkShadow);
    vLine(frame.right(), frame.top(), frame.bottom(), darkShadow);
    hLine(frame.left() + 1, frame.right() - 1, frame.bottom() - 1, shadow);
    vLine(frame.right() - 1, frame.top() + 1, frame.bottom() - 1, shadow);

    // The tabs; the active one stands out by two pixels, lies over its neighbours and opens
    // into its page.
    std::vector<int> order;
    // The active tab goes to the end of the order, otherwise a neighbour painted later would cover
    // its enlarged edges.
    for (int i = 0; i < PageCount(); ++i)
        if (pages_[static_cast<size_t>(i)] != active_)
            order.push_back(i);
    if (active_)
        order.push_back(indexOf(active_));
    for (int i : order) {
        const bool active = pages_[static_cast<size_t>(i)] == active_;
        QRect tab = TabRect(i);
        // Growing by two pixels to the left and top uses up StripMargin exactly: a first tab at
        // (2, 2) is painted from (0, 0). The extra pixel at the bottom lets a tab of the last row
        // reach the frame's top line.
        if (active)
            tab.adjust(-2, -2, 2, 1);
        painter.fillRect(tab, palette().color(QPalette::Button));
        hLine(tab.left() + 2, tab.right() - 2, tab.top(), light);
        vLine(tab.left(), tab.top() + 2, tab.bottom(), light);
        painter.fillRect(QRect(tab.left() + 1, tab.top() + 1, 1, 1), light);
        vLine(tab.right(), tab.top() + 2, tab.bottom(), darkShadow);
        painter.fillRect(QRect(tab.right() - 1, tab.top() + 1, 1, 1), darkShadow);
        vLine(tab.right() - 1, tab.top() + 2, tab.bottom(), shadow);
        // Only a tab in the last row reaches the frame. With one row of height 20 the active tab
        // ends at y = 22, which is frame.top(), and its button colour replaces the light line
        // there. In upper rows the tab stays closed.
        if (active && tab.bottom() >= frame.top())
            hLine(tab.left() + 1, tab.right() - 2, frame.top(), palette().color(QPalette::Button));

        const QString caption = pages_[static_cast<size_t>(i)]->caption();
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(tab, Qt::AlignCenter, caption);
        if (active && hasFocus()) {
            QRect text = fontMetrics().boundingRect(tab, Qt::AlignCenter, caption);
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            // Set after initFrom, which fills in the rectangle of the whole widget.
            focus.rect = text.adjusted(-2, 0, 2, 0);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}

void PageControl::mousePressEvent(QMouseEvent* event) {
    const int index = tabAt(event->position().toPoint());
    if (index < 0 || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Focus moves before the page changes, so slots of shown() and changed() run with the focus
    // already here and may move it on.
    setFocus(Qt::MouseFocusReason);
    SelectPageByUser(Page(index));
}

void PageControl::keyPressEvent(QKeyEvent* event) {
    // Keypad arrows carry KeypadModifier, as do all arrow keys on macOS. Arrows with other
    // modifiers go to the base class.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            // At either end the selection stays put, but the key still counts as handled.
            selectNeighbour(-1, false);
            return;
        case Qt::Key_Right:
        case Qt::Key_Down:
            selectNeighbour(+1, false);
            return;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}

void PageControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The width decides how the tabs wrap, so a resize can change the number of rows and the
    // height left for the pages.
    updateLayout();
}

// Tab widths and row height are measured from the font, so a new font or style makes the stored
// rectangles stale.
void PageControl::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateLayout();
}

} // namespace tavo
