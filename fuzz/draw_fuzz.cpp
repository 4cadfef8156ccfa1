// Measuring, placing and drawing label texts and barcodes with arbitrary
// 32-bit geometry, font heights, captions, barcode data and canvas mappings,
// on a small picture.
#include "render/label_font.h"
#include "render/label_layout.h"

#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Hands out the input's bytes as values; past the end everything is 0.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    std::int32_t Int32()
    {
        std::uint32_t value = 0;
        for (int k = 0; k < 4; ++k)
            value = value << 8 | Byte();
        return static_cast<std::int32_t>(value);
    }

    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }

    // Up to 15 UTF-16 code units, surrogates and all.
    QString Text()
    {
        QString text;
        const int length = Byte() & 0x0F;
        for (int k = 0; k < length; ++k)
            text.append(QChar(static_cast<char16_t>(Byte() << 8 | Byte())));
        return text;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

labelon::TLabelDefinition DefinitionFrom(Bytes& bytes)
{
    labelon::TLabelDefinition definition;
    labelon::TLabelPaper& paper = definition.paper;
    paper.valid = true;
    paper.font_name = QStringLiteral("Noto Sans CJK JP");
    for (std::int32_t* field : {&paper.width, &paper.height, &paper.top_margin, &paper.left_margin,
             &paper.label_width, &paper.label_height, &paper.columns, &paper.rows,
             &paper.column_margin, &paper.row_margin})
        *field = bytes.Int32();
    labelon::TDateItem& date = definition.date;
    date.valid = bytes.Byte() & 1;
    for (std::int32_t* field :
        {&date.font_height, &date.top, &date.bottom, &date.left, &date.right})
        *field = bytes.Int32();
    for (labelon::TLabelItem& caption : definition.captions) {
        caption.valid = bytes.Byte() & 1;
        if (!caption.valid)
            continue;
        for (std::int32_t* field :
            {&caption.font_height, &caption.top, &caption.bottom, &caption.left, &caption.right})
            *field = bytes.Int32();
        caption.caption = bytes.Text();
    }
    // Read after everything else, so that older inputs draw no barcode.
    const QStringList types = labelon::BarcodeTypeNames() + QStringList {QStringLiteral("x")};
    for (labelon::TBarcodeItem& barcode : definition.barcodes) {
        barcode.valid = bytes.Byte() & 1;
        if (!barcode.valid)
            break;
        barcode.type = types[bytes.Byte() % types.size()];
        barcode.data = bytes.Text();
        for (std::int32_t* field : {&barcode.top, &barcode.bottom, &barcode.left, &barcode.right})
            *field = bytes.Int32();
        barcode.date = bytes.Byte() % 5;
        barcode.human_readable = bytes.Byte() & 1;
    }
    return definition;
}

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "draw_fuzz";
    static char* argv[] = {name, nullptr};
    // Destroyed at exit, so that the font library's caches are released too.
    static const QGuiApplication application(argc, argv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    EnsureApplication();
    Bytes bytes(data, size);
    // The canvas maps a window of any positive size onto 32 x 32 pixels, as
    // printing maps the paper onto the page.
    const int windowWidth = std::max(1, bytes.Int32() & 0x7FFFFFFF);
    const int windowHeight = std::max(1, bytes.Int32() & 0x7FFFFFFF);
    const labelon::TLabelDefinition definition = DefinitionFrom(bytes);

    QImage canvas(32, 32, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setWindow(0, 0, windowWidth, windowHeight);
    painter.setViewport(0, 0, 32, 32);
    labelon::UseDefinitionFace(painter, definition.paper);
    // Characters the face lacks are drawn as its empty box: looking for them in
    // other faces leaks in fontconfig, which is not under test here.
    QFont face = painter.font();
    face.setStyleStrategy(QFont::NoFontMerging);
    painter.setFont(face);
    labelon::TLabelLayout layout;
    const int count = labelon::BuildLabelLayout(layout, painter, definition, QDate(2026, 12, 15));
    if (count != layout.count || count < 0 || count > labelon::kMaxPlacedTexts)
        std::abort();
    if (layout.barcodeCount < 0 || layout.barcodeCount > labelon::kBarcodeCount)
        std::abort();
    labelon::DrawLabelTexts(
        layout, painter, [](int column, int row) { return (column + row) % 2 == 0; },
        std::int64_t {windowWidth} + 1, std::int64_t {windowHeight} + 1);
    return 0;
}
