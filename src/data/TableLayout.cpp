/*
 * Lays recorded points out as a table of rows and columns. The constructor works out which point
 * stands behind each row and body and stores its index; text() then goes through pointAt() from
 * cell to index to point, while header() needs only the column number. The indices are looked up
 * in points_, a reference, so they fit only as long as the points stay as they were.
 */
#include "data/TableLayout.h"

#include "data/MeasurementTexts.h"

#include <map>

namespace tavo {

TableLayout::TableLayout(const MeasurementSession& session)
    : points_(session.points()), severalBodies_(session.bodies().size() > 1) {
    if (!severalBodies_) {
        rows_.reserve(points_.size());
        for (size_t i = 0; i < points_.size(); ++i)
            rows_.push_back({{int(i)}, int(i), points_[i].frame});
        return;
    }
    bodyColumns_ = int(session.bodies().size());
    // The map sorts by picture number, so the rows come out ascending whatever the order of
    // recording.
    std::map<int32_t, Row> byPicture;
    for (size_t i = 0; i < points_.size(); ++i) {
        const RecordedPoint& point = points_[i];
        Row& row = byPicture[point.frame];
        if (row.pointOfBody.empty())
            row.pointOfBody.assign(size_t(bodyColumns_), -1);
        if (point.body >= 0 && point.body < bodyColumns_)
            row.pointOfBody[size_t(point.body)] = int(i);
        // Overwritten by each later point on the picture, whichever body it belongs to.
        row.timePoint = int(i);
        row.frame = point.frame;
    }
    for (auto& [frame, row] : byPicture)
        rows_.push_back(std::move(row));
}

int32_t TableLayout::frameOf(int row) const {
    return rows_[size_t(row)].frame;
}

QString TableLayout::header(int column) const {
    if (!severalBodies_ || column == 0)
        return MeasurementHeader(column);
    if (column < 0 || column >= columnCount())
        return QString();
    // Columns go in pairs after the time: column 3 gives (3 - 1) / 2 + 1 = 2 and is odd, hence x2;
    // column 4 also gives 2 and is even, hence y2.
    const int body = (column - 1) / 2 + 1;
    return (column % 2 == 1 ? QStringLiteral("x%1/mm") : QStringLiteral("y%1/mm")).arg(body);
}

const RecordedPoint* TableLayout::pointAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    const Row& r = rows_[size_t(row)];
    const int index = column == 0 ? r.timePoint : r.pointOfBody[size_t((column - 1) / 2)];
    return index < 0 ? nullptr : &points_[size_t(index)];
}

QString TableLayout::text(int row, int column, std::optional<QChar> separator) const {
    const RecordedPoint* point = pointAt(row, column);
    if (!point)
        return QString();
    const int valueColumn = column == 0 ? 0 : 1 + (column - 1) % 2;
    return MeasurementText(*point, valueColumn, separator.value_or(point->decimalSeparator));
}

} // namespace tavo
