// What went wrong while keeping a calibration or printing, as data: a kind
// and the details that kind names. Each front end words it for its user
// (the window in Japanese, labelon-cli in English).
#pragma once

#include "platform/whole_file.h"

#include <QString>

namespace labelon {

enum class PrintProblemKind {
    // The calibration file (path; detail: the system's reason or the JSON error).
    CalibrationUnreadable,      // detail
    CalibrationTooLarge,        //
    CalibrationNotJson,         // detail
    CalibrationNotCalibrations, // a JSON file of another shape
    CalibrationMalformed,       // printer: its entry is not two pairs of numbers
    CalibrationFolderNotMade,   //
    CalibrationNotWritten,      // write: what the file write met
    CalibrationBusy,            // detail: the process that kept it locked
    // A calibration outside its range (x, y; printer and path when it was read from the file).
    OffsetOutOfRange,
    ScaleOutOfRange,
    // The CUPS scheduler (server: its address as libcups names it).
    SchedulerUnreachable, // server
    PrinterNotFound,      // printer
    PrinterRefused,       // printer; detail: the scheduler's own words
    NoDefaultPrinter,     //
    JobStateUnknown,      // the scheduler answered without the job's state
    PaperSizeNotTaken,    // printer; x, y: the paper's width and height in mm
    // The pages of a document (detail: the PDF library's reason).
    CopiesNotMade,
    // The window's printing module, labelon-print.so (detail: what loading it met).
    PrintingModuleNotLoaded,
};

struct PrintProblem {
    PrintProblemKind kind = PrintProblemKind::CalibrationUnreadable;
    QString path;    // the calibration file
    QString printer; // the printer's name
    QString server;  // the scheduler: host:port or the path of its socket
    QString detail;  // words of another program or of the system, shown as they are
    double x = 0;    // the values out of range
    double y = 0;
    WriteResult write; // a file write that failed

    bool operator==(const PrintProblem&) const = default;
};

// A problem of that kind with no details.
inline PrintProblem ProblemOfKind(PrintProblemKind kind)
{
    PrintProblem problem;
    problem.kind = kind;
    return problem;
}

// Every kind, for tests and for whoever words them all.
inline constexpr PrintProblemKind kEveryPrintProblemKind[] = {
    PrintProblemKind::CalibrationUnreadable,
    PrintProblemKind::CalibrationTooLarge,
    PrintProblemKind::CalibrationNotJson,
    PrintProblemKind::CalibrationNotCalibrations,
    PrintProblemKind::CalibrationMalformed,
    PrintProblemKind::CalibrationFolderNotMade,
    PrintProblemKind::CalibrationNotWritten,
    PrintProblemKind::CalibrationBusy,
    PrintProblemKind::OffsetOutOfRange,
    PrintProblemKind::ScaleOutOfRange,
    PrintProblemKind::SchedulerUnreachable,
    PrintProblemKind::PrinterNotFound,
    PrintProblemKind::PrinterRefused,
    PrintProblemKind::NoDefaultPrinter,
    PrintProblemKind::JobStateUnknown,
    PrintProblemKind::PaperSizeNotTaken,
    PrintProblemKind::CopiesNotMade,
    PrintProblemKind::PrintingModuleNotLoaded,
};

} // namespace labelon
