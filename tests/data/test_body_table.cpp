// Several bodies in one table: one row per picture, t shared, x and y per body, an empty cell
// where a body has no point (no column shifts), the later point of a body on a picture standing
// for the earlier until it is undone; one body stays exactly as before; the file keeps the
// bodies and still reads files without them.

#include "core/Errors.h"
#include "core/MeasurementSnapshot.h"
#include "data/CsvExport.h"
#include "data/MeasurementFile.h"
#include "data/MeasurementTable.h"
#include "data/TableLayout.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QtTest>

using namespace tavo;

namespace {

// Points given as "picture body t x y" (body counted from 1), recorded in that order with a
// decimal comma.
void record(MeasurementSession& session, const QStringList& points) {
    for (const QString& text : points) {
        const QStringList f = text.split(QLatin1Char(' '));
        RecordedPoint point;
        point.frame = f[0].toInt();
        point.body = f[1].toInt() - 1;
        point.t = f[2].toDouble();
        point.x = f[3].toDouble();
        point.y = f[4].toDouble();
        point.decimalSeparator = QLatin1Char(',');
        session.appendPoint(point);
    }
}

void withBodies(MeasurementSession& session, int bodies) {
    session.startRecording();
    while (int(session.bodies().size()) < bodies)
        session.addBody();
}

QByteArray crlf(const QStringList& lines) {
    return (lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toLatin1();
}

QStringList gridRows(const MeasurementTable& table) {
    QStringList rows;
    for (int r = 0; r < table.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columnCount(); ++c)
            cells << table.Cell(c, r);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

class TestBodyTable : public QObject {
    Q_OBJECT

private slots:
    void severalBodies_data() {
        QTest::addColumn<int>("bodies");
        QTest::addColumn<QStringList>("points");
        QTest::addColumn<QStringList>("calc");
        QTest::addColumn<QStringList>("geogebra");
        // Body 2 starts later and misses picture 11; picture 12 was pressed for body 2 first.
        QTest::newRow("two bodies with gaps")
            << 2 << QStringList{"10 1 0 1 2",    "11 1 0.04 3 4", "12 2 0.08 50.5 60",
                                "12 1 0.08 5 6", "13 1 0.12 7 8", "13 2 0.12 52 61"}
            << QStringList{"t/s;x1/mm;y1/mm;x2/mm;y2/mm", "0,00;1,00;2,00;;", "0,04;3,00;4,00;;",
                           "0,08;5,00;6,00;50,50;60,00", "0,12;7,00;8,00;52,00;61,00"}
            << QStringList{"t/s,x1/mm,y1/mm,x2/mm,y2/mm", "0.00,1.00,2.00,,", "0.04,3.00,4.00,,",
                           "0.08,5.00,6.00,50.50,60.00", "0.12,7.00,8.00,52.00,61.00"};
        // Pressed out of picture order: the rows still follow the pictures; body 2 has no point.
        QTest::newRow("three bodies, one never pressed")
            << 3 << QStringList{"7 3 0.2 9 9", "5 1 0.12 1 1", "6 3 0.16 8 8", "5 3 0.12 7 7"}
            << QStringList{"t/s;x1/mm;y1/mm;x2/mm;y2/mm;x3/mm;y3/mm", "0,12;1,00;1,00;;;7,00;7,00",
                           "0,16;;;;;8,00;8,00", "0,20;;;;;9,00;9,00"}
            << QStringList{"t/s,x1/mm,y1/mm,x2/mm,y2/mm,x3/mm,y3/mm", "0.12,1.00,1.00,,,7.00,7.00",
                           "0.16,,,,,8.00,8.00", "0.20,,,,,9.00,9.00"};
    }

    // The grid, both exports and the clipboard show the same rows and columns.
    void severalBodies() {
        QFETCH(int, bodies);
        QFETCH(QStringList, points);
        QFETCH(QStringList, calc);
        QFETCH(QStringList, geogebra);
        MeasurementSession session;
        MeasurementTable table(session);
        withBodies(session, bodies);
        record(session, points);
        QCOMPARE(ExportText(session, ExportForm::Spreadsheet), crlf(calc));
        QCOMPARE(ExportText(session, ExportForm::GeoGebra), crlf(geogebra));
        QStringList grid = calc;
        grid.replaceInStrings(QLatin1String(";"), QLatin1String("|"));
        QCOMPARE(gridRows(table), grid);
        QStringList tabs = calc;
        tabs.replaceInStrings(QLatin1String(";"), QLatin1String("\t"));
        QCOMPARE(ClipboardText(session, {}, QLatin1Char(',')).toLatin1(), crlf(tabs));
        QCOMPARE(ClipboardText(session, {1}, QLatin1Char(',')).toLatin1(),
                 crlf({tabs[0], tabs[2]}));
    }

    // A body pressed again on a picture: the later point stands; undo brings back the earlier,
    // undo and redo go through the points of every body in the order they were recorded.
    void replaceUndoAndRedoAcrossBodies() {
        MeasurementSession session;
        withBodies(session, 2);
        record(session, {"3 1 0.1 1 1", "3 2 0.1 2 2", "3 1 0.1 5 5"});
        const auto row = [&] { return ExportText(session, ExportForm::GeoGebra).split('\n')[1]; };
        QCOMPARE(row(), QByteArray("0.10,5.00,5.00,2.00,2.00\r"));
        QVERIFY(session.undoLastPoint());
        QCOMPARE(row(), QByteArray("0.10,1.00,1.00,2.00,2.00\r"));
        QVERIFY(session.undoLastPoint());
        QCOMPARE(row(), QByteArray("0.10,1.00,1.00,,\r"));
        QVERIFY(session.redoPoint());
        QVERIFY(session.redoPoint());
        QCOMPARE(row(), QByteArray("0.10,5.00,5.00,2.00,2.00\r"));
    }

    // Presses, undo and redo with several bodies move only the rows they change: a view keeps
    // its selection and is told the row that came (to show it), and the grid stays what a new
    // table of the same points shows.
    void severalBodiesKeepTheirRows() {
        MeasurementSession session;
        withBodies(session, 2);
        MeasurementTable table(session);
        QItemSelectionModel selection(&table);
        record(session, {"0 1 0 1 1", "0 2 0 2 2", "1 1 0.04 1 1"});
        selection.select(table.index(2, 1), QItemSelectionModel::Select);
        QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&table, &QAbstractItemModel::rowsInserted);
        for (int picture = 1; picture < 30; ++picture)
            record(session, {QStringLiteral("%1 2 0 3 3").arg(picture),
                             QStringLiteral("%1 1 0 4 4").arg(picture + 1)});
        // A picture before the others, pressed late, comes in at its place.
        record(session, {"-3 2 0 5 5"});
        QVERIFY(session.undoLastPoint());
        QVERIFY(session.undoLastPoint());
        QVERIFY(session.redoPoint());
        QCOMPARE(resets.size(), 0);
        QCOMPARE(inserted.size(), 29 + 1 + 1);
        QCOMPARE(inserted.last().at(1).toInt(), 31); // the row of the picture pressed again
        QCOMPARE(inserted.at(29).at(1).toInt(), 1);  // picture -3 stood first
        QVERIFY(selection.isSelected(table.index(2, 1)));
        const TableLayout layout(session);
        QCOMPARE(table.RowCount(), 1 + layout.rowCount());
        for (int row = 0; row < layout.rowCount(); ++row)
            for (int column = 0; column < layout.columnCount(); ++column)
                QCOMPARE(table.Cell(column, row + 1), layout.text(row, column));
    }

    // With one body (also after a second one came and went) every press is a row of its own, as
    // it always was, and removing a body takes its points with it.
    void oneBodyAsBefore() {
        MeasurementSession session;
        MeasurementTable table(session);
        session.startRecording();
        record(session, {"4 1 0.04 1 2", "4 1 0.04 3 4", "5 1 0.08 5 6"});
        const QByteArray before = ExportText(session, ExportForm::Spreadsheet);
        QCOMPARE(before,
                 crlf({"t/s;x/mm;y/mm", "0,04;1,00;2,00", "0,04;3,00;4,00", "0,08;5,00;6,00"}));
        const QStringList grid = gridRows(table);

        QCOMPARE(session.addBody(), 1);
        record(session, {"5 2 0.08 9 9"});
        QCOMPARE(table.columnCount(), 5);
        QCOMPARE(table.Cell(3, 0), QStringLiteral("x2/mm"));
        QCOMPARE(table.RowCount(), 3); // pictures 4 and 5
        session.removeBody(1);
        QCOMPARE(session.points().size(), size_t(3));
        QCOMPARE(ExportText(session, ExportForm::Spreadsheet), before);
        QCOMPARE(gridRows(table), grid);
        QCOMPARE(table.columnCount(), 3);
    }

    // The file keeps bodies, masses and which point is whose; a file without bodies reads as
    // one body; a point of a body the file does not have is refused.
    void fileKeepsTheBodies() {
        MeasurementSession session;
        withBodies(session, 2);
        session.renameBody(1, QStringLiteral("Wagen B"));
        session.setBodyMass(1, 250.5);
        record(session, {"3 1 0.1 1 1", "3 2 0.1 2 2"});
        MeasurementSnapshot snapshot;
        session.fillSnapshot(snapshot);
        snapshot.film.path = QStringLiteral("/tmp/film.mp4");
        const QByteArray text = measurementFileText(snapshot, QStringLiteral("/tmp/m.tavo"));
        const MeasurementSnapshot read = parseMeasurementFile(text, QStringLiteral("/tmp/m.tavo"));
        QCOMPARE(read.bodies.size(), size_t(2));
        QCOMPARE(read.bodies[1].name, QStringLiteral("Wagen B"));
        QCOMPARE(read.bodies[1].massGrams, std::optional<double>(250.5));
        QCOMPARE(read.bodies[1].rgb, session.bodies()[1].rgb);
        QCOMPARE(read.selectedBody, 1);
        QCOMPARE(read.points[1].body, 1);

        QJsonDocument doc = QJsonDocument::fromJson(text);
        QJsonObject root = doc.object();
        root.remove(QStringLiteral("bodies"));
        root.remove(QStringLiteral("selectedBody"));
        QJsonObject recording = root[QStringLiteral("recording")].toObject();
        QJsonArray points = recording[QStringLiteral("points")].toArray();
        QJsonArray onlyFirst;
        QJsonObject first = points[0].toObject();
        first.remove(QStringLiteral("body"));
        onlyFirst.append(first);
        recording[QStringLiteral("points")] = onlyFirst;
        root[QStringLiteral("recording")] = recording;
        const MeasurementSnapshot old =
            parseMeasurementFile(QJsonDocument(root).toJson(), QStringLiteral("/tmp/m.tavo"));
        QCOMPARE(old.bodies.size(), size_t(1));
        QCOMPARE(old.bodies[0].name, QStringLiteral("Körper 1"));
        QCOMPARE(old.points[0].body, 0);

        first[QStringLiteral("body")] = 1; // no such body in a file of one
        onlyFirst[0] = first;
        recording[QStringLiteral("points")] = onlyFirst;
        root[QStringLiteral("recording")] = recording;
        bool refused = false;
        try {
            parseMeasurementFile(QJsonDocument(root).toJson(), QStringLiteral("/tmp/m.tavo"));
        } catch (const EInOutError& error) {
            refused = error.message().contains(QStringLiteral("Körper"));
        }
        QVERIFY(refused);
    }
};

QTEST_MAIN(TestBodyTable)
#include "test_body_table.moc"
