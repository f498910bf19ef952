// GoogleTest main for the widget tests: one QApplication for the run, the
// program fonts around every test, the offscreen platform unless told
// otherwise (also when ctest lists the tests).

#include <QApplication>
#include <gtest/gtest.h>

#include "app/look/fonts.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // No test reaches a speech service it did not start itself.
    qputenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/verbilo-tests/speechd.sock");
    QApplication application(argc, argv);
    const TProgramFonts fonts;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
