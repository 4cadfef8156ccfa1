#include "app/calibration_dialog.h"

#include "app/main_window.h"
#include "app/window_calibration.h"
#include "definition/test_files.h"
#include "modal_answer.h"
#include "print/calibration_store.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace labelon {
namespace {

// 1 unit = 1 mm on A4: three columns of 60 x 30 mm labels from (10, 20).
TLabelPaper Paper()
{
    return {true, 210, 297, 20, 10, 60, 30, 3, 8, 5, 0, QStringLiteral("Noto Sans CJK JP")};
}

const QSizeF kA4Mm(210, 297);

// Black ink, thin lines drawn smooth, and not the pale blue of the sheet
// as it stands without calibration.
bool IsInk(QRgb pixel)
{
    return qGray(pixel) < 180 && std::abs(qRed(pixel) - qBlue(pixel)) < 40;
}

constexpr qreal kPixelsPerMm = 4;

// Where the first ink is along a row (x) or a column (y), in millimetres,
// looking from fromMm on.
double FirstInkAlongRowMm(const QImage& image, double yMm, double fromMm)
{
    const int y = static_cast<int>(yMm * kPixelsPerMm);
    for (int x = static_cast<int>(fromMm * kPixelsPerMm); x < image.width(); ++x) {
        if (IsInk(image.pixel(x, y)))
            return x / kPixelsPerMm;
    }
    return -1;
}

double FirstInkAlongColumnMm(const QImage& image, double xMm, double fromMm)
{
    const int x = static_cast<int>(xMm * kPixelsPerMm);
    for (int y = static_cast<int>(fromMm * kPixelsPerMm); y < image.height(); ++y) {
        if (IsInk(image.pixel(x, y)))
            return y / kPixelsPerMm;
    }
    return -1;
}

TEST(CalibrationDrawing, FramesMoveByTheCalibration)
{
    // Along a row through the first labels (y = 35.5 mm) from x = 50 mm, past
    // the rulers and the first cross, to the first label's right edge; down
    // a column through it (x = 25.5 mm) from y = 14 mm, below the top ruler's
    // numbers, to its top edge.
    const auto rightEdge = [](const QImage& image) { return FirstInkAlongRowMm(image, 35.5, 50); };
    const auto topEdge = [](const QImage& image) { return FirstInkAlongColumnMm(image, 25.5, 14); };
    const QImage plain = CalibrationDrawing(Paper(), kA4Mm, {}, kPixelsPerMm);
    ASSERT_EQ(plain.size(), QSize(840, 1188));
    EXPECT_NEAR(rightEdge(plain), 70, 0.5);
    EXPECT_NEAR(topEdge(plain), 20, 0.5);

    struct Case {
        const char* name;
        Calibration calibration;
        double rightMm, topMm;
    };
    const Case cases[] = {
        {"moved right and down", {5, 3, 100, 100}, 75, 23},
        {"moved left and up", {-4, -2.5, 100, 100}, 66, 17.5},
        {"stretched", {0, 0, 110, 105}, 77, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage moved = CalibrationDrawing(Paper(), kA4Mm, c.calibration, kPixelsPerMm);
        EXPECT_NEAR(rightEdge(moved), c.rightMm, 0.5);
        EXPECT_NEAR(topEdge(moved), c.topMm, 0.5);
    }
}

TEST(CalibrationDrawing, TheMagnifiedCornerShowsAShiftOfAMillimetreAndAHalf)
{
    constexpr qreal kCornerPixelsPerMm = 8;
    const QSizeF cornerMm(30, 30);
    const QPointF labelCorner = FirstLabelCornerMm(Paper(), kA4Mm);
    EXPECT_EQ(labelCorner, QPointF(10, 20));
    // A row through the first label, 7 mm below its top edge, from past the
    // ruler's short ticks; the part shown starts 10 mm above the label's
    // corner and at the paper's left edge.
    const auto leftEdgePixel = [&](const QImage& image) {
        const int y = static_cast<int>((7 + 10) * kCornerPixelsPerMm);
        for (int x = static_cast<int>(6 * kCornerPixelsPerMm); x < image.width(); ++x) {
            if (IsInk(image.pixel(x, y)))
                return x;
        }
        return -1;
    };
    const QImage plain = CalibrationCorner(Paper(), kA4Mm, {}, kCornerPixelsPerMm, cornerMm);
    ASSERT_EQ(plain.size(), QSize(240, 240));
    EXPECT_NEAR(leftEdgePixel(plain), 10 * kCornerPixelsPerMm, 1.5);
    const QImage moved
        = CalibrationCorner(Paper(), kA4Mm, {1.5, 0, 100, 100}, kCornerPixelsPerMm, cornerMm);
    EXPECT_NEAR(leftEdgePixel(moved) - leftEdgePixel(plain), 1.5 * kCornerPixelsPerMm, 1.5);

    CalibrationDialog dialog(QStringLiteral("office"), Paper(), kA4Mm, {});
    EXPECT_EQ(dialog.corner->pixmap().toImage(), plain.convertToFormat(QImage::Format_RGB32));
    dialog.offsetX->setValue(1.5);
    EXPECT_EQ(dialog.corner->pixmap().toImage(), moved.convertToFormat(QImage::Format_RGB32));
}

TEST(CalibrationStatus, SaysWhenThePrinterPrintsCalibrated)
{
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(CalibrationFilePath());
    EXPECT_EQ(CalibrationInUseText(QStringLiteral("office")), QString()) << "no file";
    ASSERT_FALSE(
        StoreCalibration(CalibrationFilePath(), QStringLiteral("office"), {1.5, 0, 100, 100}));
    ASSERT_FALSE(StoreCalibration(CalibrationFilePath(), QStringLiteral("plain"), {}));
    EXPECT_EQ(
        CalibrationInUseText(QStringLiteral("office")), QStringLiteral("位置調整あり (office)"));
    EXPECT_EQ(CalibrationInUseText(QStringLiteral("plain")), QString()) << "nothing moved";
    EXPECT_EQ(CalibrationInUseText(QStringLiteral("other")), QString()) << "no entry";
    EXPECT_EQ(CalibrationInUseText(QString()), QString()) << "no printer";
    QFile::remove(CalibrationFilePath());
    QStandardPaths::setTestModeEnabled(false);
}

TEST(CalibrationDialog, ShowsTheValuesWithinTheirRangesAndRedrawsAsTheyChange)
{
    const Calibration stored {1.5, -2, 99.5, 100.25};
    CalibrationDialog dialog(QStringLiteral("office"), Paper(), kA4Mm, stored);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("位置調整"));
    EXPECT_EQ(dialog.calibration(), stored);
    EXPECT_EQ(dialog.offsetX->minimum(), -50);
    EXPECT_EQ(dialog.offsetY->maximum(), 50);
    EXPECT_EQ(dialog.scaleX->minimum(), 90);
    EXPECT_EQ(dialog.scaleY->maximum(), 110);
    EXPECT_EQ(dialog.testPrintButton->text(), QStringLiteral("テスト印刷"));

    const QImage before = dialog.drawing->pixmap().toImage();
    dialog.offsetX->setValue(12.25);
    const QImage after = dialog.drawing->pixmap().toImage();
    EXPECT_NE(before, after);
    EXPECT_EQ(after, CalibrationDrawing(Paper(), kA4Mm, dialog.calibration(), 1.6));

    std::vector<Calibration> printed;
    dialog.setTestPrint([&](const Calibration& calibration) { printed.push_back(calibration); });
    dialog.testPrintButton->click();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], (Calibration {12.25, -2, 99.5, 100.25}));
}

TEST(CalibrationDialog, OpensFromTheMenuForThePrinterChosenLast)
{
    testing::TestFiles files;
    TForm1 form(files.path(QStringLiteral("labelon.ini")));
    std::vector<Message> shown;
    form.setMessageSink([&](const Message& message) { shown.push_back(message); });
    const bool dialogShown = testing::AnswerNextModal<QDialog>(
        [&] { form.mCalibrate->trigger(); }, [](QDialog& dialog) { dialog.reject(); });
    // Without any printer there is nothing to adjust, and the user is told so.
    if (!dialogShown) {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, QStringLiteral("プリンタがありません"));
    } else {
        EXPECT_TRUE(shown.empty());
    }
}

} // namespace
} // namespace labelon
