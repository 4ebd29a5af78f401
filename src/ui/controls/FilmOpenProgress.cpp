/*
 * Drives a small modal dialog by the signals of a film device: openTakesLong shows it with an
 * empty bar, openProgress moves the bar and openFinished hides it. In the other direction, a
 * rejection of the dialog asks the device to cancel the open. Progress counts in thousandths, so
 * 250 fills a quarter of the bar.
 */
#include "ui/controls/FilmOpenProgress.h"

#include "film/FilmDevice.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo {

FilmOpenProgress::FilmOpenProgress(FilmDevice& device, QWidget* parent)
    : QDialog(parent), bar_(new QProgressBar(this)) {
    auto* cancel = new QPushButton(this);
    setObjectName(QStringLiteral("FilmOpenProgress"));
    setWindowTitle(text());
    setModal(true);
    auto* label = new QLabel(text(), this);
    bar_->setRange(0, 1000);
    bar_->setTextVisible(false);
    bar_->setAccessibleName(QCoreApplication::translate("tavo::FilmOpenProgress", "Fortschritt"));
    bar_->setToolTip(QCoreApplication::translate("tavo::FilmOpenProgress",
                                                 "Wie viel des Films schon gelesen ist"));
    cancel->setText(QCoreApplication::translate("tavo::FilmOpenProgress", "Abbrechen"));
    cancel->setToolTip(
        QCoreApplication::translate("tavo::FilmOpenProgress", "Öffnen des Films abbrechen"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(bar_);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    setFixedWidth(300);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Escape and the window's close button reject as well.
    connect(this, &QDialog::rejected, &device, &FilmDevice::cancelOpen);
    connect(&device, &FilmDevice::openTakesLong, this, &FilmOpenProgress::begin);
    connect(&device, &FilmDevice::openProgress, this, &FilmOpenProgress::progress);
    connect(&device, &FilmDevice::openFinished, this, &FilmOpenProgress::end);
}

void FilmOpenProgress::begin() {
    bar_->setValue(0);
    // show() returns at once, whereas exec() would run an event loop of its own here until the
    // dialog closes.
    show();
    raise();
}

void FilmOpenProgress::progress(int permille) {
    bar_->setValue(permille);
}

void FilmOpenProgress::end() {
    // Not reject(): that would emit rejected and so call cancelOpen() for an open that has already
    // finished.
    hide();
}

} // namespace tavo
