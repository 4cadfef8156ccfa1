// The window's printing calls without labelon-print.so beside the program
// (this test is built into a folder of its own): each says that the module
// could not be loaded and where it was looked for, and none crashes.
#include "print/cups_job.h"
#include "print/pdf_copies.h"

#include <gtest/gtest.h>

namespace labelon {
namespace {

void ExpectModuleNotLoaded(const std::optional<PrintProblem>& problem)
{
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->kind, PrintProblemKind::PrintingModuleNotLoaded);
    EXPECT_TRUE(problem->detail.contains(QStringLiteral("labelon-print.so: no such file")))
        << problem->detail.toStdString();
}

TEST(PrintModuleMissing, EveryCallSaysTheModuleWasNotLoaded)
{
    const SubmitResult submitted = SubmitPdf({QStringLiteral("office"), {}, "%PDF-1.4", {}});
    EXPECT_EQ(submitted.jobId, 0);
    ExpectModuleNotLoaded(submitted.problem);

    PrintProblem none = ProblemOfKind(PrintProblemKind::NoDefaultPrinter);
    EXPECT_FALSE(DefaultPrinterName(none).has_value());
    ExpectModuleNotLoaded(none);

    ExpectModuleNotLoaded(MediaForPaperOn(QStringLiteral("office"), {62, 29}).problem);
    ExpectModuleNotLoaded(CheckJob(1).problem);
    ExpectModuleNotLoaded(WaitForJob(1, 10).problem);

    const PdfResult copies = RepeatFirstPage("%PDF-1.4", 2);
    EXPECT_TRUE(copies.pdf.isEmpty());
    ExpectModuleNotLoaded(copies.copiesProblem);
    const PdfResult sheets = RepeatPages("%PDF-1.4", {1, 2});
    EXPECT_TRUE(sheets.pdf.isEmpty());
    ExpectModuleNotLoaded(sheets.copiesProblem);
}

} // namespace
} // namespace labelon
