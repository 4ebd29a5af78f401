#include "ui/TavoProject.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return tavo::runTavo(app);
}
