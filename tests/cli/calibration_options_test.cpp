/*
 * Checks the two parsers that turn the texts of the offset and scale options into a Calibration.
 * Each parser changes only its own pair of values and returns an empty string on success or a
 * one-line reason on failure. The tables cover the accepted spellings, the edges of the ranges and
 * the wording of the refusals.
 */
#include "cli/calibration_options.h"

#include "qt_print.h"

#include <gtest/gtest.h>

namespace labelon::cli {
namespace {

TEST(CalibrationOptions, AcceptedValues)
{
    struct Case {
        const char* name;
        const char* offset;
        const char* scale;
        Calibration expected;
    };
    // The last row expects a default Calibration, so that must mean an offset of 0,0 and a scale
    // of 100,100.
    const Case cases[] = {
        {"decimals and signs", "1.5,-0.25", "100.5,99.75", {1.5, -0.25, 100.5, 99.75}},
        {"blanks around the numbers", " 2 , 3 ", " 95 ,105 ", {2, 3, 95, 105}},
        {"a leading point and a plus sign", ".5,+1", "+90,110.", {0.5, 1, 90, 110}},
        {"the edges of the ranges", "-50,50", "90,110", {-50, 50, 90, 110}},
        {"nothing moved", "0,0", "100,100", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calibration calibration;
        EXPECT_EQ(ParseOffsetOption(QString::fromUtf8(c.offset), calibration), QString());
        EXPECT_EQ(ParseScaleOption(QString::fromUtf8(c.scale), calibration), QString());
        EXPECT_EQ(calibration, c.expected);
        // The parsers and CalibrationProblem must agree on the limits, including the edge values
        // -50, 50, 90 and 110.
        EXPECT_FALSE(CalibrationProblem(calibration).has_value());
    }
}

TEST(CalibrationOptions, RefusedValuesChangeNothing)
{
    struct Case {
        const char* name;
        const char* text;
        bool isOffset;
        const char* reasonContains;
    };
    // The text 1,5 meant as one and a half is read as the pair 1 and 5, so it is refused for its
    // range and not for its form. Values just past a limit must be shown in full: 110.00001
    // rounded to 110 would look allowed.
    const Case cases[] = {
        {"one number", "1", true, "takes X,Y"},
        {"three numbers", "1,2,3", true, "takes X,Y"},
        {"empty", "", true, "takes X,Y"},
        {"hexadecimal", "0x10,0", true, "takes X,Y"},
        {"exponent", "1e1,0", true, "takes X,Y"},
        {"not a number", "nan,100", false, "takes SX,SY"},
        {"infinity", "inf,100", false, "takes SX,SY"},
        {"words", "a,b", false, "takes SX,SY"},
        {"a decimal comma", "1,5", false, "within 90 to 110"},
        {"offset just beyond 50", "50.01,0", true, "within -50 to 50"},
        {"offset beyond -50 down", "0,-51", true, "within -50 to 50"},
        {"scale just below 90", "89.99,100", false, "within 90 to 110"},
        {"scale above 110", "100,110.5", false, "within 90 to 110"},
        // The message shows one percent sign and the value as given, to the last digit.
        {"percent sign once", "100,111", false, "90 to 110 % each way, not 100,111"},
        {"scale a hair above 110", "110.00001,100", false, "not 110.00001,100"},
        {"offset a hair beyond 50", "50.000001,0", true, "not 50.000001,0"},
    };
    // Valid values that differ from the defaults, so any change shows. With 100,110.5 the first
    // number is in range; a parser that stored it before checking the second would leave 100 in
    // place of 101.
    const Calibration before {1, 2, 101, 102};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calibration calibration = before;
        const QString text = QString::fromUtf8(c.text);
        const QString problem = c.isOffset ? ParseOffsetOption(text, calibration)
                                           : ParseScaleOption(text, calibration);
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.reasonContains))) << problem.toStdString();
        EXPECT_FALSE(problem.contains(u'\n'));
        EXPECT_EQ(calibration, before);
    }
}

} // namespace
} // namespace labelon::cli
