#pragma once
// Counts the pages of a PDF the way a reader does: qpdf walks the page tree.

#include <QByteArray>
#include <QFile>
#include <QString>

// qpdf's newer interface only: no PointerHolder, and no warning about it.
#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif
#include <qpdf/QPDF.hh>

#include <exception>

namespace labelon::testing {

// The number of pages, or -1 when the bytes are not a PDF that qpdf can read.
inline int PdfPageCount(const QByteArray& pdf)
{
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("pdf", pdf.constData(), static_cast<size_t>(pdf.size()));
        return static_cast<int>(document.getAllPages().size());
    } catch (const std::exception&) {
        return -1;
    }
}

// The number of pages of the PDF file at path, or -1 when it cannot be read.
inline int PdfFilePageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return PdfPageCount(file.readAll());
}

} // namespace labelon::testing
