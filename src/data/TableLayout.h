#pragma once

#include "core/MeasurementSession.h"

#include <QString>
#include <optional>
#include <vector>

namespace tavo {

// The rows and columns of the recording as the grid, both exports and the clipboard show it.
// With one body: a row per point in the order recorded; columns t, x and y ("t/s", "x/mm",
// "y/mm"). With several: a row per picture that has a point of any body, in the order of the
// pictures; columns t, then x and y of each body ("x1/mm", "y1/mm", "x2/mm", ...); a cell is
// empty where a body has no point on that picture, so no column ever shifts. Of two points of
// one body on one picture, the later recorded counts.
class TableLayout {
public:
    explicit TableLayout(const MeasurementSession& session);

    int columnCount() const { return 1 + 2 * bodyColumns_; }
    int rowCount() const { return int(rows_.size()); }
    QString header(int column) const;
    // The picture a row stood for when the layout was made.
    int32_t frameOf(int row) const;
    // The point a cell shows; nullptr for an empty cell or one outside the table.
    const RecordedPoint* pointAt(int row, int column) const;
    // The cell's text with `separator` as decimal separator (none: the point's own); empty for
    // an empty cell.
    QString text(int row, int column, std::optional<QChar> separator = std::nullopt) const;

private:
    const std::vector<RecordedPoint>& points_;
    int bodyColumns_ = 1; // 1 for the single body's "x/mm", "y/mm"
    bool severalBodies_ = false;
    // Per row, the point of each body (-1: none) and the point whose t the row shows.
    struct Row {
        std::vector<int> pointOfBody;
        int timePoint = -1;
        int32_t frame = 0; // kept, so that it can be asked after the points have changed
    };
    std::vector<Row> rows_;
};

} // namespace tavo
