// Copies of a page that cost (almost) nothing: every copy of a job is the
// same page, so the page is drawn once and the others share its content
// stream and resources.
#pragma once

#include "print/print_problem.h"
#include "render/sheet_printer.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace labelon {

struct PdfResult {
    QByteArray pdf;
    // Why drawing failed (worded by the drawing itself), or JobStoppedText()
    // when progress stopped it.
    QString problem;
    std::optional<PrintProblem> copiesProblem; // why the copies could not be made
};

// The first page of onePage repeated copies times (at least once). The
// progress is told after each page; returning false stops before the next.
PdfResult RepeatFirstPage(const QByteArray& onePage, int copies, const PageProgress& progress = {});

// Each page of drawn, in order, repeated as often as times says (at least
// once): the sheets of a job, each kind drawn once. Pages beyond those
// times counts for are left out.
PdfResult RepeatPages(
    const QByteArray& drawn, const std::vector<int>& times, const PageProgress& progress = {});

} // namespace labelon
