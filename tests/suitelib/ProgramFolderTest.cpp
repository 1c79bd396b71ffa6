/*
 * Checks the rules that choose the program folder. inSystemPrefix is tested on path strings,
 * chooseProgramFolder on an override, the executable's folder, its writability and a fallback, and
 * userDataFolder on XDG_DATA_HOME. Every input is passed as an argument or an environment value,
 * so no real install is needed.
 */
#include "suitelib/ProgramFolder.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace suite;

// Paths are normalised before the check, so ".." is resolved and a trailing slash is ignored. A
// prefix counts only as whole path components, so "/usrlocal" and "/optica" do not match, and
// relative or empty paths are never system ones.
TEST(ProgramFolderRule, SystemPrefixes) {
    struct Case {
        const char* folder;
        bool system;
    } cases[] = {
        {"/usr/bin", true},
        {"/usr/local/bin", true},
        {"/usr", true},
        {"/opt/cendral/bin", true},
        {"/bin", true},
        {"/sbin", true},
        {"/usr/bin/", true},
        {"/home/juan/../../usr/bin", true},
        {"/home/juan/cendral/build/src/app", false},
        {"/home/juan/usr/bin", false},
        {"/usrlocal/bin", false},
        {"/optica", false},
        {"/usr/../home/juan", false},
        {"/tmp", false},
        {"usr/bin", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inSystemPrefix(QString::fromUtf8(c.folder)), c.system) << c.folder;
}

// A non-empty home override wins, keeping a single trailing slash. Otherwise the executable's
// folder is used when it is writable and outside the system prefixes, and anything else falls back
// to the data folder. Every result ends with "/".
TEST(ProgramFolderRule, ChoosesHomeThenWritableFolderOutsideTheSystemThenUserData) {
    const QString data = QStringLiteral("/home/juan/.local/share/cendral");
    struct Case {
        const char* home;
        const char* exe;
        bool writable;
        QString expected;
    } cases[] = {
        // CENDRAL_HOME wins wherever the program sits.
        {"/srv/cendral", "/usr/bin", true, QStringLiteral("/srv/cendral/")},
        {"/srv/cendral/", "/home/juan/build", true, QStringLiteral("/srv/cendral/")},
        // A build tree or a copy in the user's folder keeps its files beside it.
        {"", "/home/juan/build/src/app", true, QStringLiteral("/home/juan/build/src/app/")},
        // Installed: never under /usr or /opt, even when writable (root).
        {"", "/usr/bin", true, data + QLatin1Char('/')},
        {"", "/usr/local/bin", true, data + QLatin1Char('/')},
        {"", "/opt/cendral/bin", true, data + QLatin1Char('/')},
        {"", "/usr/bin", false, data + QLatin1Char('/')},
        // A folder the user may not write.
        {"", "/srv/programas", false, data + QLatin1Char('/')},
        // No executable known (no application object).
        {"", "", true, data + QLatin1Char('/')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseProgramFolder(QString::fromUtf8(c.home), QString::fromUtf8(c.exe), c.writable, data),
                  c.expected)
            << c.home << " | " << c.exe << " | " << c.writable;
}

// The variable is saved and put back afterwards, set or unset as it was, so other tests see the
// same environment. The fixed subfolder name is appended to XDG_DATA_HOME.
TEST(ProgramFolderRule, UserDataFolderIsSharedByBothProgramsAndHonoursXdg) {
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    const bool had = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/datos-de-juan");
    EXPECT_EQ(userDataFolder(), QStringLiteral("/tmp/datos-de-juan/cendral"));
    if (had)
        qputenv("XDG_DATA_HOME", old);
    else
        qunsetenv("XDG_DATA_HOME");
}
