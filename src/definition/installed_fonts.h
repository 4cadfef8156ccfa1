// Which installed face the system draws for a face name. Asks fontconfig
// directly, so that it works in programs without a GUI platform.
#pragma once

#include <QString>
#include <functional>

namespace labelon {

// The family of the face used for name: name itself (as installed) when a
// face of that family is installed, else the substitute; empty when no
// face is installed at all.
QString InstalledFaceFor(const QString& name);

// InstalledFaceFor, or a stand-in for tests.
using FaceLookup = std::function<QString(const QString& name)>;

} // namespace labelon
