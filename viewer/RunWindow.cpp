#include "TessarinApp.h"
#include "WindowDiagnostics.h"
#include "WindowTranslation.h"

#include <QApplication>

// The window mode of the program, which loads this module only when a window is
// wanted. The program has read the arguments already: argv goes to Qt, which
// takes its own switches (-platform, -style...), and path is the one file to
// show, or null for none.
extern "C" __attribute__((visibility("default"))) int TessarinRunWindow(int argc, char** argv, const char* path)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(CTessarinApp::kAppTitle));
    QApplication::setApplicationVersion(QStringLiteral(TESSARIN_VERSION));
    // Matches the window to its menu entry and icon where the desktop asks (Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("tessarin"));

    CWindowTranslation::Install();
    CWindowDiagnostics::Install(CWindowDiagnostics::Wanted(QApplication::arguments()));
    CTessarinApp app;
    if (!app.InitInstance(path ? QString::fromLocal8Bit(path) : QString()))
        return 1;
    return application.exec();
}
