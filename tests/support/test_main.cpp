// One main for every test program: widgets need a QApplication, and tests run
// headless on the offscreen platform.
#include "suitelib/PantallaQt.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Measures from the screen and fonts, as the window has them.
    suite::instalarPantallaQt();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
