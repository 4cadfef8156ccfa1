// The printing that needs libcups and libqpdf, as one table of functions
// handed out by the module labelon-print.so. Loading those libraries (and the
// TLS, Kerberos and zeroconf libraries libcups brings) costs the window a
// noticeable part of its start-up, so the window loads the module when it
// first prints (print_module_loader.cpp); labelon-cli links them directly.
#pragma once

#include "print/cups_job.h"
#include "print/pdf_copies.h"

namespace labelon {

struct PrintModule {
    SubmitResult (*submitPdf)(const CupsJob& job, const SendProgress& progress);
    std::optional<QString> (*defaultPrinterName)(PrintProblem& problem);
    PaperMedia (*mediaForPaperOn)(const QString& printer, QSizeF paperMm);
    JobOutcome (*checkJob)(int jobId);
    JobOutcome (*waitForJob)(int jobId, int pollMs);
    PdfResult (*repeatFirstPage)(
        const QByteArray& onePage, int copies, const PageProgress& progress);
    PdfResult (*repeatPages)(
        const QByteArray& drawn, const std::vector<int>& times, const PageProgress& progress);
};

// The module's file and the C function in it that returns its table.
inline constexpr char kPrintModuleFile[] = "labelon-print.so";
inline constexpr char kPrintModuleEntry[] = "labelon_print_module";
using PrintModuleEntry = const PrintModule* (*)();

} // namespace labelon
