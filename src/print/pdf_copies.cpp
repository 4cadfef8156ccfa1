#include "print/pdf_copies.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>

namespace labelon {
namespace {

QByteArray WriteToMemory(QPDF& pdf)
{
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setDeterministicID(true); // the same document gives the same bytes
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
        static_cast<qsizetype>(buffer->getSize()));
}

PdfResult CopiesNotMade(const QString& detail)
{
    PrintProblem problem = ProblemOfKind(PrintProblemKind::CopiesNotMade);
    problem.detail = detail;
    return {{}, {}, problem};
}

} // namespace

PdfResult RepeatFirstPage(const QByteArray& onePage, int copies, const PageProgress& progress)
{
    const int pages = std::max(copies, 1);
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("sheet", onePage.constData(), static_cast<size_t>(onePage.size()));
        const std::vector<QPDFObjectHandle>& existing = pdf.getAllPages();
        if (existing.empty())
            return CopiesNotMade({}); // the drawing made no page to copy
        QPDFObjectHandle first = existing.front();
        if (progress && !progress(1, pages) && pages > 1)
            return {{}, JobStoppedText(), {}};
        for (int page = 2; page <= pages; ++page) {
            // A shallow copy: a new page dictionary whose /Contents and
            // /Resources refer to the first page's objects.
            pdf.addPage(pdf.makeIndirectObject(first.shallowCopy()), false);
            if (progress && !progress(page, pages) && page < pages)
                return {{}, JobStoppedText(), {}};
        }
        return {WriteToMemory(pdf), {}, {}};
    } catch (const std::exception& error) {
        return CopiesNotMade(QString::fromUtf8(error.what()));
    }
}

} // namespace labelon
