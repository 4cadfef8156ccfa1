// The one symbol labelon-print.so exports: its table of functions.
#include "print/print_module.h"

extern "C" __attribute__((visibility("default"))) const labelon::PrintModule*
labelon_print_module()
{
    static const labelon::PrintModule module {&labelon::SubmitPdf, &labelon::DefaultPrinterName,
        &labelon::MediaForPaperOn, &labelon::CheckJob, &labelon::WaitForJob,
        &labelon::RepeatFirstPage, &labelon::RepeatPages};
    return &module;
}
