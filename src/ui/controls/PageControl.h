#pragma once

#include <QWidget>
#include <vector>

namespace tavo {

class PageControl;

// One page of a PageControl. Its controls are its children, placed in its client coordinates.
class TabSheet : public QWidget {
    Q_OBJECT

public:
    TabSheet(const QString& caption, PageControl* owner);

    const QString& caption() const { return caption_; }
    PageControl* pageControl() const { return owner_; }

signals:
    // The page is being shown, by the user or by the program, before it becomes active.
    void shown();

private:
    QString caption_;
    PageControl* owner_;
};

// A page control with a strip of tabs that wraps into further rows when the tabs do not fit
// side by side, so every tab stays visible and clickable at any width.
class PageControl : public QWidget {
    Q_OBJECT

public:
    explicit PageControl(QWidget* parent);

    // Appends a page; the first page becomes the active one.
    TabSheet* addPage(const QString& caption);

    int PageCount() const { return static_cast<int>(pages_.size()); }
    TabSheet* Page(int index) const;
    int indexOf(const TabSheet* page) const;
    TabSheet* ActivePage() const { return active_; }

    // A change made by the program: the new page's show handler runs, then it becomes active.
    // The change handler does not run.
    void SetActivePage(TabSheet* page);
    // A change made by the user (tab click, Ctrl+Tab, arrow keys): the new page's show handler
    // runs while the previous page is still active, the previous page is hidden, the new page
    // becomes active, then the change handler runs. Choosing the active page does nothing.
    void SelectPageByUser(TabSheet* page);

    // The tab of a page, in this control's coordinates.
    QRect TabRect(int index) const;
    // The area the pages fill, in this control's coordinates.
    QRect pageRect() const;

    QSize sizeHint() const override;

    // Lays out the tabs and pages for the current size at once (a hidden control receives its
    // resize event only when it is shown).
    void updateLayout();

signals:
    // After every page change made by the user.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void switchTo(TabSheet* page, bool byUser);
    void selectNeighbour(int step, bool wrap);
    int tabAt(const QPoint& pos) const;

    std::vector<TabSheet*> pages_;
    std::vector<QRect> tabRects_;
    TabSheet* active_ = nullptr;
    int stripBottom_ = 0;
};

} // namespace tavo
