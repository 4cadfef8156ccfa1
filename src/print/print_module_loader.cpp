// The window's side of print_module.h: the functions of cups_job.h and
// pdf_copies.h, each passed on to labelon-print.so, which is loaded on the
// first call. Without the module each says why it could not print.
#include "print/print_module.h"

#include "platform/private_module.h"

#include <dlfcn.h>
#include <string>

#ifndef LABELON_PRIVATE_MODULE_DIR
#error "LABELON_PRIVATE_MODULE_DIR is set by the build (installed modules, relative to the program)"
#endif

namespace labelon {
namespace {

// The functions below test only the functions pointer; it is null when loading failed, and problem
// then carries the text for the user.
struct LoadedModule {
    const PrintModule* functions = nullptr;
    QString problem; // why there are none
};

// Loads on the first call from any function below; C++ makes other threads wait until that
// initialisation ends. The outcome is kept either way, so a failed load is not tried again while
// the program runs. The handle is not closed here, because the table and the functions it points
// to live in the module.
const LoadedModule& Module()
{
    static const LoadedModule loaded = [] {
        std::string problems;
        void* handle = OpenPrivateModule(kPrintModuleFile, LABELON_PRIVATE_MODULE_DIR, problems);
        if (handle) {
            if (const auto entry = reinterpret_cast<PrintModuleEntry>(dlsym(handle, kPrintModuleEntry)))
                return LoadedModule {entry(), {}};
            // Read straight after the failed dlsym, as a later dl call would replace the message.
            problems = dlerror();
        }
        return LoadedModule {nullptr, QString::fromLocal8Bit(problems)};
    }();
    return loaded;
}

// Takes the reason from the kept result, so it must not be called while Module() is still
// initialising.
PrintProblem NotLoaded()
{
    PrintProblem problem = ProblemOfKind(PrintProblemKind::PrintingModuleNotLoaded);
    problem.detail = Module().problem;
    return problem;
}

} // namespace

SubmitResult SubmitPdf(const CupsJob& job, const SendProgress& progress)
{
    if (const PrintModule* module = Module().functions)
        return module->submitPdf(job, progress);
    // Job number 0 with cancelled false keeps this apart from a job that progress stopped.
    return {0, false, NotLoaded()};
}

std::optional<QString> DefaultPrinterName(PrintProblem& problem)
{
    if (const PrintModule* module = Module().functions)
        return module->defaultPrinterName(problem);
    problem = NotLoaded();
    return std::nullopt;
}

PaperMedia MediaForPaperOn(const QString& printer, QSizeF paperMm)
{
    if (const PrintModule* module = Module().functions)
        return module->mediaForPaperOn(printer, paperMm);
    return {{}, NotLoaded()};
}

JobOutcome CheckJob(int jobId)
{
    if (const PrintModule* module = Module().functions)
        return module->checkJob(jobId);
    // end stays empty, so the job is not taken for a finished one.
    return {std::nullopt, false, {}, NotLoaded()};
}

JobOutcome WaitForJob(int jobId, int pollMs)
{
    if (const PrintModule* module = Module().functions)
        return module->waitForJob(jobId, pollMs);
    // Returns at once: pollMs plays no part when there is nothing to ask.
    return {std::nullopt, false, {}, NotLoaded()};
}

PdfResult RepeatFirstPage(const QByteArray& onePage, int copies, const PageProgress& progress)
{
    if (const PrintModule* module = Module().functions)
        return module->repeatFirstPage(onePage, copies, progress);
    // The reason goes into copiesProblem; the text before it belongs to the drawing and stays
    // empty.
    return {{}, {}, NotLoaded()};
}

PdfResult RepeatPages(
    const QByteArray& drawn, const std::vector<int>& times, const PageProgress& progress)
{
    if (const PrintModule* module = Module().functions)
        return module->repeatPages(drawn, times, progress);
    return {{}, {}, NotLoaded()};
}

} // namespace labelon
