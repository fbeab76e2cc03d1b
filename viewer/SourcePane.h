#pragma once

#include "BaseView.h"
#include "MethodDecompiler.h"
#include "SourceUnit.h"

#include <QDockWidget>
#include <QFutureWatcher>
#include <QHash>

#include <map>

class CJavaClass;
class CJavaHighlighter;
class CJavaMember;
class CPaneFindBar;
class CTessarinDoc;
class QLabel;
class QPlainTextEdit;

// View > Source: the class as Java source, written by the decompiler on a worker
// thread (the window goes on answering; a result for a class no longer shown is
// dropped), in the fixed-width font with colours, line numbers and a find bar.
// The current member's declaration is scrolled to and marked; a method left as
// bytecode is marked too, with its reason under the text and in its line's tooltip;
// the class's type names are links, followed as the Details pane's are.
class CSourcePane : public QDockWidget, public CBaseView
{
    Q_OBJECT

public:
    CSourcePane(CTessarinDoc* document, QWidget* parent = nullptr);
    ~CSourcePane() override;

    QWidget* Widget() override { return this; }
    // A new record: its source is written when the pane is (or next comes) in sight.
    void OnUpdate(CBaseView* sender, int hint) override;
    // Marks member's declaration (a member of the document's record, or null for none).
    void ShowMember(const CJavaMember* member);

    QString Text() const;
    bool IsBuilding() const { return m_pending != 0; }
    // The line (from 0) marked as the current member's declaration; -1 for none.
    int MarkedLine() const { return m_marked; }
    // The lines marked as methods not decompiled, with their reasons.
    const std::map<int, QString>& NotDecompiledLines() const { return m_notDecompiled; }
    // The dotted class name of the link at position of the text; empty for none.
    QString LinkAt(int position) const;

    // The line of lines (from 0) that declares member of record; -1 when none does.
    static int DeclarationLine(const QStringList& lines, const CJavaClass& record, const CJavaMember& member);

    QPlainTextEdit* m_pText;
    CPaneFindBar* m_pFind;
    QLabel* m_pReasons;
    // Tests make this small, so that every method falls back.
    SDecompileLimits m_limits;

signals:
    void classActivated(const QString& name);
    // The text of a class was put in the pane.
    void built();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SResult {
        int generation = 0;
        SSourceUnit unit;
        QHash<QString, QString> types;
    };
    static SResult Build(std::vector<std::uint8_t> image, std::string path, SDecompileLimits limits, int generation);
    void Refresh();
    void Show(const SResult& result);
    void Mark();
    void PaintLineNumbers();
    int LineNumberWidth() const;

    QWidget* m_pNumbers;
    CJavaHighlighter* m_pHighlighter;
    QFutureWatcher<SResult> m_watcher;
    const CJavaMember* m_pMember = nullptr;
    bool m_bStale = true;   // the class changed while the pane was hidden
    int m_generation = 0;   // of the newest build asked for
    int m_pending = 0;      // the generation being built; 0 when none
    int m_marked = -1;
    std::map<int, QString> m_notDecompiled;
};
