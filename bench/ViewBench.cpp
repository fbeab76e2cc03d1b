// View refresh on the offscreen platform: OnUpdate (the lists rebuilt from the
// record, then the events that lay out and paint them), the header-click sort and
// a filter typed and cleared, for the generated large class and one a tenth of
// its size. Prints medians.
//   QT_QPA_PLATFORM=offscreen build-c-bench/bench/tessarin_view_bench [runs]
#include "Diagnostics.h"
#include "FormClassView.h"
#include "LargeClass.h"
#include "OneDocumentTemplate.h"
#include "TessarinApp.h"
#include "TessarinDoc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString WriteClass(const QTemporaryDir& dir, const char* name, const SLargeClass& shape)
{
    const auto image = shape.Build();
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size())) !=
            static_cast<qint64>(image.size()))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

struct SFigures {
    double update = 0;  // OnUpdate itself
    double shown = 0;   // OnUpdate and the events until the list is painted
    double sort = 0;    // the header click on a list in reverse record order
    double filter = 0;  // one letter typed into the filter, then the filter cleared
};

SFigures Measure(CTessarinApp& app, const QString& path, int runs)
{
    COneDocumentTemplate* docTemplate = app.DocTemplate();
    if (!docTemplate->OpenDocumentFile(path))
        qFatal("cannot open %s", qPrintable(path));
    auto* view = static_cast<CFormClassView*>(docTemplate->View());
    QApplication::processEvents();

    std::vector<double> update, shown, sort, filter;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        view->OnUpdate(nullptr, CTessarinDoc::hintRecordReplaced);
        update.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        view->viewport()->repaint();
        QApplication::processEvents();
        shown.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        view->OnColumnClick(0);
        sort.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        QApplication::processEvents();

        timer.restart();
        view->SetMemberFilter(QStringLiteral("i"));
        view->SetMemberFilter({});
        filter.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return {Median(update), Median(shown), Median(sort), Median(filter)};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    CDiagnostics::SetSink({});

    // Settings and the recent-file list go to a folder of their own.
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());

    const SLargeClass large;
    const SLargeClass small{6500, 3000, 3000};
    const QString largePath = WriteClass(dir, "Large.class", large);
    const QString smallPath = WriteClass(dir, "Small.class", small);

    CTessarinApp app;
    if (!app.InitInstance({}))
        return 1;
    const SFigures s = Measure(app, smallPath, runs);
    const SFigures l = Measure(app, largePath, runs);

    std::printf("median of %d runs, ms       OnUpdate   +painted   sort     filter\n", runs);
    std::printf("%6d members               %8.2f   %8.2f   %6.2f   %6.2f\n", small.fields + small.methods, s.update,
                s.shown, s.sort, s.filter);
    std::printf("%6d members               %8.2f   %8.2f   %6.2f   %6.2f\n", large.fields + large.methods, l.update,
                l.shown, l.sort, l.filter);
    std::printf("ratio (10x members)          %8.1f   %8.1f   %6.1f   %6.1f\n", l.update / s.update, l.shown / s.shown,
                l.sort / s.sort, l.filter / s.filter);
    return 0;
}
