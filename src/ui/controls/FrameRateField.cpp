#include "ui/controls/FrameRateField.h"

#include "core/FrameRateText.h"
#include "core/NumberText.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace tavo {

bool fieldShowsWhole(const QLineEdit& field, const QString& text) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field)
                         : 0;
    const QRect contents =
        field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field) -
        field.textMargins();
    // What a line edit shows of a text without scrolling it, as it draws (a pixel on either
    // side stays free).
    const int room = contents.width() - 2;
    return QFontMetrics(field.font()).horizontalAdvance(text) <= room;
}

QString offeredFrameRateText(double averageRate, const QLineEdit& field) {
    const QChar separator = LocaleDecimalSeparator();
    QString text;
    for (int decimals = 3; decimals >= 0; --decimals) {
        text = frameRateFieldText(averageRate, separator, decimals);
        if (fieldShowsWhole(field, text))
            break;
    }
    return text;
}

} // namespace tavo
