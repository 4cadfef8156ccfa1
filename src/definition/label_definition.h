// A label sheet definition in memory: plain value records, filled by the
// reader and read by everything else. Lengths are in the file author's unit.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace labelon {

// Sheet geometry, section [LabelPaper].
struct TLabelPaper {
    bool valid = false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t top_margin = 0;
    std::int32_t left_margin = 0;
    std::int32_t label_width = 0;
    std::int32_t label_height = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t column_margin = 0;
    std::int32_t row_margin = 0;
    QString font_name;
    QString unit {}; // mm, 0.1mm or 0.01mm: the paper's real size; empty for none

    bool operator==(const TLabelPaper&) const = default;
};

// A printed date, sections [Date] and [Date1] to [Date3]. Box edges may come
// in either order. The date is the base date plus the years, the months and
// the days to add; its text is the format's, or yy/MM/dd without one.
struct TDateItem {
    bool valid = false;
    std::int32_t font_height = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t days_to_add = 0;
    std::int32_t months_to_add = 0;
    std::int32_t years_to_add = 0;
    QString format {};           // date patterns in braces, see dates/date_text.h
    std::int32_t month_only = 0; // 1: the last month ending on or before the date

    bool operator==(const TDateItem&) const = default;
};

// One fixed caption, sections [LabelString0] to [LabelString9].
struct TLabelItem {
    bool valid = false;
    std::int32_t font_height = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
    QString caption;

    bool operator==(const TLabelItem&) const = default;
};

// A barcode, sections [Barcode0] to [Barcode9]: its kind (see
// barcodes/barcode_encoding.h), its data with {pattern} date fields filled
// from the date item numbered date (0: [Date], 1 .. 3: [Date1] .. [Date3]),
// drawn in proportion inside the box.
struct TBarcodeItem {
    bool valid = false;
    QString type;
    QString data;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t date = 0;
    std::int32_t human_readable = 1; // 1: the text under a linear code

    bool operator==(const TBarcodeItem&) const = default;
};

inline constexpr int kCaptionCount = 10;
inline constexpr int kBarcodeCount = 10;
inline constexpr int kExtraDateCount = 3; // [Date1] .. [Date3]

struct TLabelDefinition {
    TLabelPaper paper;
    TDateItem date;
    std::array<TDateItem, kExtraDateCount> extraDates; // [Date1] .. [Date3]
    std::array<TLabelItem, kCaptionCount> captions;
    std::array<TBarcodeItem, kBarcodeCount> barcodes;

    bool operator==(const TLabelDefinition&) const = default;
};

} // namespace labelon
