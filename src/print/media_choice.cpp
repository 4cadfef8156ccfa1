#include "print/media_choice.h"

#include <cmath>

namespace labelon {
namespace {

bool IsSameSize(QSizeF a, QSizeF b)
{
    return std::abs(a.width() - b.width()) <= kSameSizeMm
        && std::abs(a.height() - b.height()) <= kSameSizeMm;
}

// How far a size is from the paper: the larger of the two differences.
double Distance(QSizeF a, QSizeF b)
{
    return std::max(std::abs(a.width() - b.width()), std::abs(a.height() - b.height()));
}

// In hundredths of a millimetre, as the queue gives its range: 2159 tenths
// of a millimetre times 0.1 is a hair above 215.9 in floating point.
long long Hundredths(double mm)
{
    return std::llround(mm * 100);
}

bool Holds(const CustomSizeRange& range, QSizeF mm)
{
    const auto between = [](double length, double smallest, double largest) {
        return Hundredths(length) >= Hundredths(smallest)
            && Hundredths(length) <= Hundredths(largest);
    };
    return between(mm.width(), range.smallestMm.width(), range.largestMm.width())
        && between(mm.height(), range.smallestMm.height(), range.largestMm.height());
}

// A length in millimetres, to the hundredth, without trailing zeros.
QByteArray Millimetres(double mm)
{
    QByteArray text = QByteArray::number(mm, 'f', 2);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

} // namespace

QueueMedia QueueMediaFrom(const QList<AdvertisedMedia>& advertised)
{
    QueueMedia queue;
    std::optional<QSizeF> smallest;
    std::optional<QSizeF> largest;
    for (const AdvertisedMedia& media : advertised) {
        if (media.name.startsWith("custom_min_"))
            smallest = media.mm;
        else if (media.name.startsWith("custom_max_"))
            largest = media.mm;
        else
            queue.sizes.append(media);
    }
    if (smallest && largest)
        queue.custom = CustomSizeRange {*smallest, *largest};
    return queue;
}

std::optional<QByteArray> MediaForPaper(QSizeF paperMm, const QueueMedia& queue)
{
    const AdvertisedMedia* closest = nullptr;
    for (const AdvertisedMedia& media : queue.sizes) {
        if (IsSameSize(media.mm, paperMm)
            && (!closest || Distance(media.mm, paperMm) < Distance(closest->mm, paperMm)))
            closest = &media;
    }
    if (closest)
        return closest->name;
    const bool advertisesNothing = queue.sizes.isEmpty() && !queue.custom;
    if (advertisesNothing || (queue.custom && Holds(*queue.custom, paperMm)))
        return CustomMediaName(paperMm);
    return std::nullopt;
}

QByteArray CustomMediaName(QSizeF paperMm)
{
    return "Custom." + Millimetres(paperMm.width()) + 'x' + Millimetres(paperMm.height()) + "mm";
}

} // namespace labelon
