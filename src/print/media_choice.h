// Which media to ask a printer queue for, so that one page of the job is
// one sheet of the definition's paper at its real size: the queue's own
// name for that size, else a custom size within the range it takes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <optional>

namespace labelon {

// A media keyword a queue advertises (media-supported) with the size it
// names, width across the feed x length along it.
struct AdvertisedMedia {
    QByteArray name; // e.g. iso_a4_210x297mm, custom_min_12.7x12.7mm
    QSizeF mm;
};

// The smallest and the largest custom size a queue takes, each way.
struct CustomSizeRange {
    QSizeF smallestMm;
    QSizeF largestMm;
};

struct QueueMedia {
    QList<AdvertisedMedia> sizes; // the named sizes
    std::optional<CustomSizeRange> custom;
};

// Splits a queue's keywords into its named sizes and its custom size range
// (the custom_min_ and custom_max_ keywords, which both must be there).
QueueMedia QueueMediaFrom(const QList<AdvertisedMedia>& advertised);

// A driver rounds its page sizes to whole points, so a named size within
// half a point of the paper is that paper.
inline constexpr double kSameSizeMm = 25.4 / 72 / 2;

// The media keyword for paper of that size: the closest named size within
// kSameSizeMm each way, else Custom.WxHmm when the custom range holds it.
// A queue that advertises no media at all is asked for the custom size, as
// nothing says it cannot take it. None when the queue cannot take the size.
// Sizes are not turned: a 62 x 29 mm label is not 29 x 62 mm media.
std::optional<QByteArray> MediaForPaper(QSizeF paperMm, const QueueMedia& queue);

// Custom.WxHmm with the lengths to the hundredth of a millimetre.
QByteArray CustomMediaName(QSizeF paperMm);

} // namespace labelon
