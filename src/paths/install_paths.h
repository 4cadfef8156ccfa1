// Where labelon keeps and finds its files. A program in a folder of its own
// (a build folder, a portable copy) keeps everything beside itself; an
// installed one (PREFIX/bin, with its data in PREFIX/share/labelon) reads the
// shared data there and keeps the user's files in ~/.config/labelon.
#pragma once

#include <QString>

namespace labelon {

// The user's configuration folder for labelon, such as ~/.config/labelon.
QString UserConfigFolder();

// PREFIX/share/labelon for a program installed as PREFIX/bin/NAME (also
// anything under /usr); empty for a program in a folder of its own.
QString InstalledDataFolder(const QString& programPath);

// The first definition opened without a file name: default.txt beside the
// program, else in the user's folder, else in the installed data folder. When
// none exists, the one beside the program, so that its load names it.
QString DefaultDefinitionPath(const QString& programPath, const QString& userConfigFolder);

// The program's settings file, NAME.ini: beside the program where that folder
// is its own and can be written, otherwise in the user's folder.
QString ProgramSettingsPath(const QString& programPath, const QString& userConfigFolder);

} // namespace labelon
