// The calibrations of all printers, one file in the user's configuration
// folder shared by the window and labelon-cli:
//   {"printers": {"NAME": {"offset_mm": [X, Y], "scale_percent": [SX, SY]}}}
// A printer without an entry has no calibration.
#pragma once

#include "print/calibration.h"

#include <QString>
#include <optional>

namespace labelon {

// <GenericConfigLocation>/labelon/calibration.json
QString CalibrationFilePath();

struct StoredCalibration {
    Calibration calibration;
    // Why the file or the printer's entry could not be read; calibration is then the identity.
    std::optional<PrintProblem> problem;
};

StoredCalibration ReadCalibration(const QString& path, const QString& printer);

// Sets one printer's entry and keeps every other, writing the file whole or
// not at all. A file that cannot be read as calibrations is left alone.
// Nothing on success, else why.
std::optional<PrintProblem> StoreCalibration(
    const QString& path, const QString& printer, const Calibration& calibration);

} // namespace labelon
