// Exceptions shown to the user: the text for whatever was thrown, and the
// start-up that shows an escaping exception and ends the program.
#pragma once

#include <QString>
#include <functional>

namespace labelon {

// The text of the exception being handled; call it inside a catch block.
// Never empty: an exception without a message of its own gets a general one.
QString CurrentExceptionText();

// Runs the program from start-up to the end of its message loop. An
// exception of any kind that leaves it is shown with show(text), and the
// program then ends; the exit status is 0 in every case.
int RunShowingExceptions(
    const std::function<void()>& run, const std::function<void(const QString&)>& show);

} // namespace labelon
