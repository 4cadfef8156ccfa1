// The media a queue is asked for: its own name for the paper's size, a
// custom size within its range, or none when it cannot take the size.
#include "print/media_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace labelon {
namespace {

// Width comes before height, and the order matters: the same size turned counts as another size.
AdvertisedMedia Media(const char* name, double widthMm, double heightMm)
{
    return {QByteArray(name), QSizeF(widthMm, heightMm)};
}

const AdvertisedMedia kA4 = Media("iso_a4_210x297mm", 210, 297);
const AdvertisedMedia kLetter = Media("na_letter_8.5x11in", 215.9, 279.4);
// cups-pdf's range: 36 points to 100000 points each way.
const AdvertisedMedia kCustomMin = Media("custom_min_0.5x0.5in", 12.7, 12.7);
// 100000 points x 25.4 / 72 = 35277.78 mm.
const AdvertisedMedia kCustomMax = Media("custom_max_35277.78x35277.78mm", 35277.78, 35277.78);
// A label printer's driver gives 62 x 29 mm as 176 x 82 points, which the
// scheduler names as a custom_ size of its own (not a range's edge).
const AdvertisedMedia kRoll62x29 = Media("custom_62.09x28.93mm_62.09x28.93mm", 62.09, 28.93);

// The order of choice is the closest advertised size within half a point, then a custom size if
// the range allows it, then none. Half a point is about 0.176 mm, so a width of 62.15 mm still
// passes for 62 while 62.2 does not.
TEST(MediaForPaper, ChoosesTheQueuesNameElseACustomSizeElseNone)
{
    struct Case {
        const char* what;
        QSizeF paperMm;
        QList<AdvertisedMedia> advertised;
        std::optional<QByteArray> media;
    };
    // The lists put the sizes in different orders, as the choice must not depend on position. An
    // empty list is not a refusal: it says nothing about what the queue takes, so a custom size is
    // still asked for. The comparison with the range's edges needs a little slack, enough for the
    // rounding error of 2794 x 0.1 but less than 0.01 mm, since 12.69 against a smallest width of
    // 12.7 gives none.
    const Case cases[] = {
        {"a named size of exactly the paper's size", {210, 297}, {kLetter, kA4},
            "iso_a4_210x297mm"},
        {"an inch size given in millimetres", {215.9, 279.4}, {kA4, kLetter}, "na_letter_8.5x11in"},
        {"a driver's size in whole points", {62, 29}, {kA4, kCustomMin, kRoll62x29, kCustomMax},
            "custom_62.09x28.93mm_62.09x28.93mm"},
        {"the queue's name before a custom size", {210, 297}, {kCustomMin, kA4, kCustomMax},
            "iso_a4_210x297mm"},
        {"the closer of two near sizes", {62, 29},
            {Media("om_far_62.15x29mm", 62.15, 29), Media("om_near_62.05x29mm", 62.05, 29)},
            "om_near_62.05x29mm"},
        {"a custom size within the range", {62, 29}, {kA4, kCustomMin, kCustomMax},
            "Custom.62x29mm"},
        {"a custom size on the range's smallest edge", {12.7, 12.7}, {kCustomMin, kCustomMax},
            "Custom.12.7x12.7mm"},
        {"a custom size just below the range", {12.69, 12.7}, {kCustomMin, kCustomMax},
            std::nullopt},
        {"a custom size in hundredths", {62.5, 29.25}, {kCustomMin, kCustomMax},
            "Custom.62.5x29.25mm"},
        {"a queue that advertises nothing", {62, 29}, {}, "Custom.62x29mm"},
        {"no such size and no custom sizes", {62, 29}, {kA4, kLetter}, std::nullopt},
        {"a named size more than half a point away", {62, 29}, {Media("om_x_62.2x29mm", 62.2, 29)},
            std::nullopt},
        {"the same size turned", {62, 29}, {Media("om_x_29x62mm", 29, 62)}, std::nullopt},
        {"narrower than the custom range", {10, 29}, {kA4, kCustomMin, kCustomMax}, std::nullopt},
        {"wider than the custom range", {250, 29},
            {kA4, kCustomMin, Media("custom_max_215.9x355.6mm", 215.9, 355.6)}, std::nullopt},
        // 2794 x 0.1 is 279.40000000000003 in floating point.
        {"on the range's largest edge, in tenths", {2159 * 0.1, 2794 * 0.1},
            {kCustomMin, Media("custom_max_8.5x11in", 215.9, 279.4)}, "Custom.215.9x279.4mm"},
        {"longer than the custom range", {62, 400},
            {kA4, kCustomMin, Media("custom_max_215.9x355.6mm", 215.9, 355.6)}, std::nullopt},
        {"a smallest custom size without a largest is no range", {62, 29}, {kA4, kCustomMin},
            std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QByteArray> media
            = MediaForPaper(c.paperMm, QueueMediaFrom(c.advertised));
        // Both sides become plain strings, with "(none)" for an empty optional, so that a failure
        // prints readable names.
        EXPECT_EQ(media.value_or("(none)").toStdString(), c.media.value_or("(none)").toStdString());
    }
}

TEST(QueueMediaFrom, KeepsTheCustomRangeApartFromTheNamedSizes)
{
    // The largest edge comes before the smallest, with named sizes in between, so the two have to
    // be paired wherever they stand. The prefix custom_ alone does not mark an edge, as kRoll62x29
    // has it too.
    const QueueMedia queue = QueueMediaFrom({kCustomMax, kA4, kCustomMin, kRoll62x29, kLetter});
    // The two edges are gone from the five entries and the other three keep their order. The test
    // ends here on another count, as the indexes below would be out of range.
    ASSERT_EQ(queue.sizes.size(), 3);
    EXPECT_EQ(queue.sizes[0].name, kA4.name);
    EXPECT_EQ(queue.sizes[1].name, kRoll62x29.name) << "a size of its own, not the range's";
    EXPECT_EQ(queue.sizes[2].name, kLetter.name);
    ASSERT_TRUE(queue.custom.has_value());
    EXPECT_EQ(queue.custom->smallestMm, QSizeF(12.7, 12.7));
    EXPECT_EQ(queue.custom->largestMm, QSizeF(35277.78, 35277.78));
}

TEST(CustomMediaName, GivesLengthsToTheHundredthWithoutTrailingZeros)
{
    struct Case {
        QSizeF mm;
        const char* name;
    };
    // 50.333 is cut to 50.33, while 29.996 rounds to 30.00 and loses its decimals. Zeros are
    // dropped only after the decimal point: 100 and 1000 stay whole.
    const Case cases[] = {
        {{62, 29}, "Custom.62x29mm"},
        {{101.6, 152.4}, "Custom.101.6x152.4mm"},
        {{40.25, 30.1}, "Custom.40.25x30.1mm"},
        {{50.333, 29.996}, "Custom.50.33x30mm"},
        {{100, 1000}, "Custom.100x1000mm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CustomMediaName(c.mm).toStdString(), std::string(c.name));
}

} // namespace
} // namespace labelon
