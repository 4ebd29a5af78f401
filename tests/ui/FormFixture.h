#pragma once

// The real main window for a test, shown offscreen, with every box answered by the script.
// The program's current folder is put back afterwards (file dialogs move it).

#include "support/ScriptedDialogs.h"
#include "ui/TavoUnit.h"

#include <QDir>
#include <QtTest>
#include <memory>

namespace tavo::testing {

struct FormFixture {
    QString folder = QDir::currentPath();
    std::unique_ptr<ScriptedDialogs> dialogs = std::make_unique<ScriptedDialogs>();
    std::unique_ptr<TTavoForm> form = std::make_unique<TTavoForm>();

    ~FormFixture() {
        form.reset();
        dialogs.reset();
        QDir::setCurrent(folder);
    }

    bool show() {
        form->show();
        return QTest::qWaitForWindowExposed(form.get());
    }

    template <typename T = QWidget> T* control(const char* name) const {
        return form->findChild<T*>(QLatin1String(name));
    }

    // A left click at a point of the window's client area, delivered like a real one to
    // whichever child lies on top there.
    void clickWindowAt(const QPoint& point) const {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, point);
    }
};

} // namespace tavo::testing
