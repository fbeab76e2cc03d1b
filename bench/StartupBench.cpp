// Start-up as the window program does it (QApplication, then CTessarinApp with
// the optional path), ending after the first paint of the member list. Prints
// the milliseconds since LAUNCH_US, the wall clock in microseconds when the
// process was started, which bench/startup.sh passes.
//   tessarin_startup_bench LAUNCH_US [path]
#include "Diagnostics.h"
#include "FormClassView.h"
#include "OneDocumentTemplate.h"
#include "ResourceId.h"
#include "TessarinApp.h"

#include <QApplication>
#include <QTimer>
#include <QTreeView>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class CFirstPaint : public QObject
{
public:
    explicit CFirstPaint(long long launchUs) : m_launchUs(launchUs) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_bSeen) {
            m_bSeen = true;
            // Reported once this paint has finished.
            QTimer::singleShot(0, [this] {
                const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
                std::printf("%.1f\n", static_cast<double>(now - m_launchUs) / 1000.0);
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    long long m_launchUs;
    bool m_bSeen = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const long long launchUs = std::atoll(argv[1]);
    QApplication application(argc, argv);
    CDiagnostics::SetSink({});
    CTessarinApp app;
    if (!app.InitInstance(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString()))
        return 1;
    auto* view = static_cast<CFormClassView*>(app.DocTemplate()->View());
    CFirstPaint firstPaint(launchUs);
    // The member list is found by its control's name, as the window's tests find it.
    view->findChild<QTreeView*>(ResourceName(IDC_MEMBERS))->viewport()->installEventFilter(&firstPaint);
    return application.exec();
}
