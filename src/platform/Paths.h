#pragma once

#include <QString>

namespace cardrel::Paths {

// The running program, also where no application object exists (cardrel-tool).
QString executablePath();
QString executableFolder();
// Where this program keeps its data file: beside the executable when its folder may be written (a
// portable program); otherwise, for a program installed system-wide, in the user's data folder.
// cardrel-tool, installed beside the program, finds the program's file by the same rule. Nothing is
// made here: a command that only looks must not leave folders behind.
QString dataFilePath();
// dataFilePath(), its folder made when it is missing: the program creates the file there at its
// first run.
QString dataFilePathWithFolder();
// The rule itself: in the executable's folder when it is writable, else in
// userDataHome/Orvantic/Cardrel ($XDG_DATA_HOME, ~/.local/share by default).
QString dataFilePathFor(const QString &executableFolder, bool executableFolderWritable, const QString &userDataHome);
// The same rule for any folder: exactly one separator before "Cardrel.dat", also for the root.
QString dataFilePathIn(const QString &folder);

// The help file: "cardrel.hlp" beside the executable, else in the installed share folder
// (bin/../share/cardrel); the first of the two when neither exists.
QString helpFilePath();
QString helpFilePathIn(const QString &executableFolder);

} // namespace cardrel::Paths
