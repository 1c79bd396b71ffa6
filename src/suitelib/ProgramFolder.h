#pragma once
// How the program folder is chosen (suite::programFolder() in Text.h applies
// it to this process). Apart so the rule can be checked over any path.
#include <QString>

namespace suite {

// A folder of the installed system (/usr and below, /opt, /bin, /sbin):
// files the program writes never go there, even when it could write them
// (run as root).
bool inSystemPrefix(const QString& folder);

// The program folder, ending with a separator: `home` (CENDRAL_HOME) when not
// empty; else the executable's folder when it may be written and is not in a
// system prefix; else the user's data folder.
QString chooseProgramFolder(const QString& home, const QString& exeFolder, bool exeFolderWritable,
                            const QString& userDataFolder);

// The user's data folder of the window and the headless tool alike
// ($XDG_DATA_HOME/cendral, usually ~/.local/share/cendral).
QString userDataFolder();

}  // namespace suite
