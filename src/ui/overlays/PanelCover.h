#pragma once

#include <QPointer>
#include <QWidget>

namespace tavo {

// A see-through layer over the video panel: it paints only what its subclass draws and lets
// every mouse press through to whatever lies below it.
class PanelCover : public QWidget {
    Q_OBJECT

public:
    PanelCover(QWidget* parent, const QString& accessibleName);

    // Lies exactly over `panel` and follows its place and size from now on.
    void cover(QWidget* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followPanel();

    QPointer<QWidget> panel_;
};

} // namespace tavo
