// Finds what is wrong with a definition file and where: the reasons behind
// the loader's boxes, and what loads but not as written.
#pragma once

#include "definition/definition_format.h"
#include "definition/installed_fonts.h"
#include "definition/problem.h"

#include <QStringList>

namespace labelon {

class DecodeError;

// Problems of decoded lines (as cut by SplitLines); faceFor tells which
// installed face a font name ends up as.
Problems DiagnoseDefinition(const QStringList& lines, const FaceLookup& faceFor,
    const DefinitionFormat& format = LabelonFormat());

// Why bytes that the detector classified as encoding cannot be decoded.
Problems EncodingProblems(int encoding);

// The malformed UTF-8 of a decoding error, at its line.
Problem DecodeProblem(const DecodeError& error);

} // namespace labelon
