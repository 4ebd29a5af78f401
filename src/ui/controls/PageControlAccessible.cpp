/*
 * Describes the page control to assistive technology as a tree: the control holds a tab strip
 * followed by its child widgets, and the strip holds one tab per page. Strip and tabs have no
 * QObject, so they are registered with Qt by hand, and each parent keeps their ids and deletes
 * them by id. They store no captions or positions but read them from the PageControl on request,
 * through a QPointer that turns null when the control is destroyed. The press action leads back
 * into the control as a user's choice.
 */
#include "ui/controls/PageControlAccessible.h"

#include "ui/controls/PageControl.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>
#include <vector>

namespace tavo {
namespace {

class TabStripAccessible;

// One tab of the strip: a child of the strip's interface, with no object of its own.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabAccessible(PageControl* control, int index, TabStripAccessible* strip)
        : control_(control), index_(index), strip_(strip) {}

    // False once the control is destroyed or when it has no page at this index. The methods that
    // use the page check this first.
    bool isValid() const override { return control_ && control_->Page(index_); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return control_ ? control_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid() || (kind != QAccessible::Name && kind != QAccessible::Description))
            return QString();
        return control_->Page(index_)->caption();
    }
    void setText(QAccessible::Text, const QString&) override {}

    // Accessible rectangles are in screen coordinates, while TabRect is relative to the control.
    QRect rect() const override {
        if (!isValid())
            return QRect();
        const QRect tab = control_->TabRect(index_);
        return QRect(control_->mapToGlobal(tab.topLeft()), tab.size());
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        const bool active = control_->ActivePage() == control_->Page(index_);
        s.selectable = true;
        s.selected = active;
        s.focusable = true;
        // The keyboard focus belongs to the control as a whole, so the active tab reports it on
        // the control's behalf.
        s.focused = active && control_->hasFocus();
        s.invisible = !control_->isVisible();
        return s;
    }

    // Qt finds the action methods only through this cast. The static_cast matters because the
    // second base class lies at a different address from this, and a void pointer cannot be
    // adjusted later.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QString localizedActionDescription(const QString& name) const override {
        return name == pressAction()
                   ? QCoreApplication::translate("tavo::PageControl", "Seite wechseln")
                   : QString();
    }
    void doAction(const QString& name) override {
        // Takes the same path as a click, so changed() is emitted too. Unknown action names and
        // tabs without a page are ignored.
        if (name == pressAction() && isValid())
            control_->SelectPageByUser(control_->Page(index_));
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<PageControl> control_;
    int index_;
    TabStripAccessible* strip_;
};

// The strip of tabs the page control paints: a page tab list, the control's first child.
class TabStripAccessible : public QAccessibleInterface {
public:
    explicit TabStripAccessible(PageControl* control) : control_(control) {}
    ~TabStripAccessible() override {
        // Registering handed the tabs to Qt's cache, so they are deleted by id, which also removes
        // their entries there.
        for (QAccessible::Id id : tabIds_)
            QAccessible::deleteAccessibleInterface(id);
    }

    bool isValid() const override { return control_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return control_ ? control_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(control_.data());
    }
    int childCount() const override { return control_ ? control_->PageCount() : 0; }
    // Creates tabs on demand and returns the same interface on later calls. The loop fills all
    // gaps up to the index, so the position in tabIds_ is also the page index: asking for child 2
    // first registers tabs 0, 1 and 2. Pages added later get their tabs the same way.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        while (int(tabIds_.size()) <= index) {
            auto* tab = new TabAccessible(control_, int(tabIds_.size()),
                                          const_cast<TabStripAccessible*>(this));
            tabIds_.push_back(QAccessible::registerAccessibleInterface(tab));
        }
        return QAccessible::accessibleInterface(tabIds_[size_t(index)]);
    }
    // Searches only tabs that child() has already created; creating none here is enough, as a
    // caller can hold no others.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (size_t i = 0; i < tabIds_.size(); ++i)
            if (QAccessible::accessibleInterface(tabIds_[i]) == child)
                return int(i);
        return -1;
    }
    // The point is in screen coordinates, like the rectangles the tabs return.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }
    QAccessible::Role role() const override { return QAccessible::PageTabList; }
    QString text(QAccessible::Text kind) const override {
        return control_ && kind == QAccessible::Name ? control_->accessibleName() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        QRect strip;
        // The union covers all rows of tabs but not the margins around them. It is formed in
        // control coordinates and mapped to the screen once.
        for (int i = 0; control_ && i < control_->PageCount(); ++i)
            strip |= control_->TabRect(i);
        return control_ ? QRect(control_->mapToGlobal(strip.topLeft()), strip.size()) : QRect();
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !control_ || !control_->isVisible();
        return s;
    }

private:
    QPointer<PageControl> control_;
    mutable std::vector<QAccessible::Id> tabIds_;
};

// Defined after TabStripAccessible because converting strip_ to its base class needs the complete
// type.
QAccessibleInterface* TabAccessible::parent() const {
    return strip_;
}

// The page control: the strip first, then its pages.
class PageControlAccessible : public QAccessibleWidget {
public:
    explicit PageControlAccessible(PageControl* control)
        : QAccessibleWidget(control, QAccessible::Client) {
        stripId_ = QAccessible::registerAccessibleInterface(new TabStripAccessible(control));
    }
    // Deleting the strip runs its destructor, which in turn deletes the tabs.
    ~PageControlAccessible() override { QAccessible::deleteAccessibleInterface(stripId_); }

    // The strip takes index 0 and shifts the base class's children up by one. With three of those
    // the count is 4, and child(3) is the base's child 2. The three methods here have to agree on
    // this shift.
    int childCount() const override { return 1 + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::accessibleInterface(stripId_);
        return QAccessibleWidget::child(index - 1);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == QAccessible::accessibleInterface(stripId_))
            return 0;
        const int index = QAccessibleWidget::indexOfChild(child);
        // "Not found" has to stay -1; adding 1 would give 0, the index of the strip.
        return index < 0 ? -1 : index + 1;
    }

private:
    QAccessible::Id stripId_ = 0;
};

// Qt passes the class name from the meta-object, which includes the namespace. Returning null lets
// Qt go on to other factories for objects of other classes.
QAccessibleInterface* pageControlFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("tavo::PageControl"))
        if (auto* control = qobject_cast<PageControl*>(object))
            return new PageControlAccessible(control);
    return nullptr;
}

} // namespace

void installPageControlAccessibility() {
    // Every PageControl constructor calls this, but the initialiser of a local static runs on the
    // first call only.
    static const bool installed = [] {
        QAccessible::installFactory(pageControlFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace tavo
