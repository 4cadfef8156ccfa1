// The commands that need Qt live in a module of their own, labelon-cli-qt.so,
// beside the program or in its installed library folder: a program that
// links Qt pays for loading it on every call, even one that needs none of it.
#pragma once

namespace labelon::cli {

// Runs labelon-cli's whole command line in the Qt half; its exit code.
int RunQtHalf(int argc, char* argv[]);

} // namespace labelon::cli
