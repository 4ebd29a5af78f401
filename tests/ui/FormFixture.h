#pragma once

// The real main window for a test, shown offscreen, with every box answered by the script.
// The program's current folder is put back afterwards (file dialogs move it).

#include "filmgen/TestFilms.h"
#include "support/ScriptedDialogs.h"
#include "ui/TavoUnit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace tavo::testing {

// A folder holding a small playable "demo.mpeg", made once per test program.
inline QString demoFilmFolder() {
    static QTemporaryDir folder;
    static const bool made = [] {
        filmgen::makeTestFilm(filmgen::FilmKind::SmallMpeg1,
                              folder.filePath(QStringLiteral("demo.mpeg")));
        return true;
    }();
    Q_UNUSED(made);
    return folder.path();
}

// Makes `folder` the current one for as long as it lives.
struct CurrentFolder {
    QString previous = QDir::currentPath();
    explicit CurrentFolder(const QString& folder) { QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(previous); }
};

struct FormFixture {
    CurrentFolder current{demoFilmFolder()};
    std::unique_ptr<ScriptedDialogs> dialogs = std::make_unique<ScriptedDialogs>();
    std::unique_ptr<TTavoForm> form = std::make_unique<TTavoForm>();

    ~FormFixture() {
        form.reset();
        dialogs.reset();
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
