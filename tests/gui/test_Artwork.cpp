// The picture of the tube, how the window shows it, and the application icon.

#include <QImage>
#include <QTest>

#include "GuiTestSupport.h"
#include "gui/Artwork.h"
#include "gui/F_Form.h"
#include "gui/MainForm.h"

using namespace vellmar;

// Compares images pixel by pixel: the picture against its layout constants, the window's rendering
// against a crop of the picture, and the icons of both windows against the application icon.
class TestArtwork : public QObject {
    Q_OBJECT

  private slots:
    void pictureKeepsToItsDrawingArea() {
        // In RGB32 every pixel reads back with alpha 255, as an opaque colour's rgb() does, so the
        // test for the ground turns on the colour alone.
        const QImage picture = TubePicture().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), QSize(350, 225));
        const QRgb ground = TubePictureBackground.rgb();
        int drawnBeyondTheBox = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) == ground) {
                    continue;
                }
                QVERIFY2(
                    y < TubePictureDrawingRows,
                    qPrintable(
                        QStringLiteral("drawn below the drawing area at %1,%2").arg(x).arg(y)));
                // Only the centre line runs on beyond what the window shows.
                if (x >= TubePictureShownSize.width() || y >= TubePictureShownSize.height()) {
                    // Coordinates count from 0, so x equal to the shown width is already the first
                    // column the window cuts off.
                    QVERIFY2(
                        y == TubePictureAxisRow,
                        qPrintable(
                            QStringLiteral("drawn outside the shown box at %1,%2").arg(x).arg(y)));
                    ++drawnBeyondTheBox;
                }
            }
        }
        // Without this count, a picture whose centre line stops at the edge of the box would pass
        // the loop unnoticed.
        QVERIFY(drawnBeyondTheBox > 0);
        // The fluid fills the tube between the walls, along the axis.
        QCOMPARE(QColor(picture.pixel(100, TubePictureAxisRow - 10)), QColor(190, 225, 255));
    }

    void theWindowShowsThePictureUnscaledFromItsTopLeftCorner() {
        // Declared before the form, so the temporary directory outlives the window created in it.
        test::CurrentTempDir cwd;
        TForm1 form;
        TImage* image = form.Image1;
        QCOMPARE(image->size(), TubePictureShownSize);
        QCOMPARE(image->Picture().size(), TubePictureSize);
        const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The crop starts at (0, 0) and has the shown size, so a scaled or shifted rendering would
        // differ in its pixels.
        const QImage expected = TubePicture()
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32)
                                    .copy(QRect(QPoint(0, 0), TubePictureShownSize));
        QCOMPARE(shown, expected);
    }

    void bothWindowsCarryTheApplicationIcon() {
        test::CurrentTempDir cwd;
        TForm1 main;
        TFinishForm finish;
        const QImage icon = ApplicationIcon().pixmap(ApplicationIconSize).toImage();
        // Two null images compare equal, so the size is pinned first; otherwise icons missing
        // everywhere would pass the comparisons below.
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(main.windowIcon().pixmap(ApplicationIconSize).toImage(), icon);
        QCOMPARE(finish.windowIcon().pixmap(ApplicationIconSize).toImage(), icon);
    }
};

QTEST_MAIN(TestArtwork)
#include "test_Artwork.moc"
