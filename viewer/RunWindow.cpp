#include "CommandLine.h"
#include "TessarinApp.h"

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

// The window mode of the program, which loads this module only when a window is
// wanted: Qt takes its own switches (-platform, -style...) out of the arguments
// first; what is left is at most one path.
extern "C" __attribute__((visibility("default"))) int TessarinRunWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(CTessarinApp::kAppTitle));
    QApplication::setApplicationVersion(QStringLiteral(TESSARIN_VERSION));
    // Matches the window to its menu entry and icon where the desktop asks (Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("tessarin"));

    std::vector<std::string> args;
    for (const QString& arg : QApplication::arguments())
        args.push_back(arg.toLocal8Bit().toStdString());
    const CCommandLine line = CCommandLine::Parse(args);
    if (line.m_mode == CCommandLine::modeUsageError) {
        std::fputs(CCommandLine::UsageErrorText(line.m_error).c_str(), stderr);
        return 2;
    }

    CTessarinApp app;
    const QString path = line.m_files.empty() ? QString() : QString::fromLocal8Bit(line.m_files.front().c_str());
    if (!app.InitInstance(path))
        return 1;
    return application.exec();
}
