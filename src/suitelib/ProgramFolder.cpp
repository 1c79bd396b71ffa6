/*
 * Picks the folder the program writes to: CENDRAL_HOME, else a writable executable folder outside
 * the system prefixes, else the shared user data folder. chooseProgramFolder takes every input as
 * an argument, so the rule can be checked over any path. programFolder gathers those inputs from
 * the process and creates the folder.
 */
#include "suitelib/ProgramFolder.h"

#include "suitelib/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace suite {

namespace {

QString withSeparator(const QString& folder) {
    // cleanPath drops trailing slashes and "." or ".." parts, so "a/b/" and "a/b" both become
    // "a/b/".
    QString f = QDir::cleanPath(folder);
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

bool writableFolder(const QString& folder) {
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && info.isWritable();
}

}  // namespace

bool inSystemPrefix(const QString& folder) {
    // A relative path is never taken as a system folder.
    if (!QDir::isAbsolutePath(folder))
        return false;
    const QString clean = QDir::cleanPath(folder);
    static const QLatin1String prefixes[] = {QLatin1String("/usr"), QLatin1String("/opt"), QLatin1String("/bin"),
                                             QLatin1String("/sbin")};
    for (const QLatin1String& p : prefixes)
        if (clean == p || clean.startsWith(p + QLatin1Char('/')))
            return true;
    return false;
}

QString chooseProgramFolder(const QString& home, const QString& exeFolder, bool exeFolderWritable,
                            const QString& userDataFolder) {
    if (!home.isEmpty())
        return withSeparator(QDir(home).absolutePath());
    if (!exeFolder.isEmpty() && exeFolderWritable && !inSystemPrefix(exeFolder))
        return withSeparator(exeFolder);
    return withSeparator(userDataFolder);
}

// One folder for both programs: Qt's application data folder would follow
// each program's own name, and the window's queries, errors and audit log
// must be where the headless tool finds them.
QString userDataFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return QDir::homePath() + QStringLiteral("/.cendral");
    return data + QStringLiteral("/cendral");
}

QString programFolder() {
    QString exeFolder;
    // Without an application instance the executable folder stays empty, and that choice is
    // skipped.
    if (QCoreApplication::instance())
        exeFolder = QCoreApplication::applicationDirPath();
    const QString folder = chooseProgramFolder(qEnvironmentVariable("CENDRAL_HOME"), exeFolder,
                                               writableFolder(exeFolder), userDataFolder());
    // Creates the folder and any missing parents before callers write into it.
    QDir().mkpath(folder);
    return folder;
}

}  // namespace suite
