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
    return RepeatPages(onePage, {copies}, progress);
}

PdfResult RepeatPages(
    const QByteArray& drawn, const std::vector<int>& times, const PageProgress& progress)
{
    const std::vector<int> kinds = times.empty() ? std::vector<int> {1} : times;
    int pages = 0;
    for (const int time : kinds)
        pages += std::max(time, 1);
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("sheet", drawn.constData(), static_cast<size_t>(drawn.size()));
        std::vector<QPDFObjectHandle> existing = pdf.getAllPages();
        if (existing.size() < kinds.size())
            return CopiesNotMade({}); // the drawing made fewer pages than asked for
        // Every page but the first comes again after the first one's copies, in order.
        for (std::size_t page = 1; page < existing.size(); ++page)
            pdf.removePage(existing[page]);
        int done = 0;
        for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
            QPDFObjectHandle original = existing[kind];
            if (kind > 0)
                pdf.addPage(original, false);
            for (int copy = 1; copy <= std::max(kinds[kind], 1); ++copy) {
                // A shallow copy: a new page dictionary whose /Contents and
                // /Resources refer to the drawn page's objects.
                if (copy > 1)
                    pdf.addPage(pdf.makeIndirectObject(original.shallowCopy()), false);
                ++done;
                if (progress && !progress(done, pages) && done < pages)
                    return {{}, JobStoppedText(), {}};
            }
        }
        return {WriteToMemory(pdf), {}, {}};
    } catch (const std::exception& error) {
        return CopiesNotMade(QString::fromUtf8(error.what()));
    }
}

} // namespace labelon
