/*
 * Checks how a film's extension is cut from its path: what follows the last dot of the file name,
 * at most five characters, without the dot and in the case it was written.
 */
#include "core/FilmExt.h"

#include <QtTest>

using namespace tavo;

class FilmExtTest : public QObject {
    Q_OBJECT
private slots:
    void extension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ext");
        QTest::newRow("relative default film") << "./demo.mpeg"
                                               << "mpeg";
        QTest::newRow("avi") << "/home/a/clip.avi"
                             << "avi";
        QTest::newRow("case kept") << "/films/film.MPEG"
                                   << "MPEG";
        // Seven characters follow the dot, and the first five are kept.
        QTest::newRow("cut to five") << "/films/x.abcdefg"
                                     << "abcde";
        QTest::newRow("last dot counts") << "/films/a.b.mp4"
                                         << "mp4";
        // A dot in a folder name must not count, or this would give "b/fil".
        QTest::newRow("dot only in folder") << "/home/a.b/film"
                                            << "";
        QTest::newRow("trailing dot") << "/films/film."
                                      << "";
        // A leading dot counts like any other, so the whole name is the extension.
        QTest::newRow("hidden file") << "/films/.mpeg"
                                     << "mpeg";
        QTest::newRow("bare name") << "film.mpg"
                                   << "mpg";
    }
    void extension() {
        QFETCH(QString, path);
        QFETCH(QString, ext);
        QCOMPARE(FilmExtOf(path), ext);
    }
};

QTEST_APPLESS_MAIN(FilmExtTest)
#include "test_film_ext.moc"
