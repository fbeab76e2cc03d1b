/*
 * Searches a plain text pane and shows how many matches there are and which one is selected.
 * Typing, Enter and the F3 keys lead to Find, which selects a match in the pane. Recount then
 * reads that selection back to number the match, and ShowCount words the result. The place of the
 * search is kept nowhere but in the pane's own text cursor, so a click in the text moves it too.
 */
#include "PaneFindBar.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextDocument>

CPaneFindBar::CPaneFindBar(QPlainTextEdit* text, QWidget* pane) : QWidget(pane), m_pText(text)
{
    m_pField = new QLineEdit(this);
    m_pField->setObjectName(QStringLiteral("IDC_PANE_FIND"));
    m_pField->setPlaceholderText(tr("Find in the pane"));
    m_pField->setClearButtonEnabled(true);
    m_pIgnoreCase = new QCheckBox(tr("Ignore case"), this);
    m_pCount = new QLabel(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_pField, 1);
    layout->addWidget(m_pIgnoreCase);
    layout->addWidget(m_pCount);

    connect(m_pField, &QLineEdit::textChanged, this, [this] {
        Recount();
        // Typing finds from where the text cursor is, as editors do.
        QTextCursor cursor = m_pText->textCursor();
        // A forward search starts at the end of the selection. With "a" selected in "cab", typing
        // on to "ab" would start past the match at 1, so the cursor first goes back to the
        // selection's start.
        cursor.setPosition(cursor.selectionStart());
        m_pText->setTextCursor(cursor);
        if (!m_pField->text().isEmpty())
            Find(false);
    });
    connect(m_pIgnoreCase, &QCheckBox::toggled, this, [this] {
        Recount();
        ShowCount();
    });
    connect(m_pField, &QLineEdit::returnPressed, this, [this] {
        // The signal carries no modifiers, so Shift is read from the keyboard to search backward.
        Find(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    for (const auto& [key, backward] : {std::pair{QKeySequence(Qt::Key_F3), false},
                                        {QKeySequence(Qt::SHIFT | Qt::Key_F3), true}}) {
        // The shortcut belongs to the pane, so F3 works with the focus in the text as well as in
        // this bar.
        auto* shortcut = new QShortcut(key, pane, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, backward = backward] { Find(backward); });
    }
    ShowCount();
}

bool CPaneFindBar::IsMatch(int start, int end) const
{
    const QString text = m_pField->text();
    if (text.isEmpty() || end - start != text.size())
        return false;
    QTextCursor cursor(m_pText->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor.selectedText().compare(text, m_pIgnoreCase->isChecked() ? Qt::CaseInsensitive
                                                                          : Qt::CaseSensitive) == 0;
}

void CPaneFindBar::Recount()
{
    m_count = 0;
    m_current = 0;
    const QString text = m_pField->text();
    if (!text.isEmpty()) {
        const Qt::CaseSensitivity sensitivity = m_pIgnoreCase->isChecked() ? Qt::CaseInsensitive : Qt::CaseSensitive;
        const QString whole = m_pText->toPlainText();
        const QTextCursor selected = m_pText->textCursor();
        // Without this test a selection that merely starts at a match, but is longer or shorter,
        // would be numbered as that match.
        const bool onMatch = IsMatch(selected.selectionStart(), selected.selectionEnd());
        // The search goes on one character after each match, so overlapping ones count: "aa" is
        // found twice in "aaa".
        for (qsizetype at = whole.indexOf(text, 0, sensitivity); at >= 0;
             at = whole.indexOf(text, at + 1, sensitivity)) {
            ++m_count;
            if (onMatch && at == selected.selectionStart())
                m_current = m_count;
        }
    }
    ShowCount();
}

void CPaneFindBar::Find(bool backward)
{
    const QString text = m_pField->text();
    if (text.isEmpty())
        return;
    QTextDocument::FindFlags flags;
    if (backward)
        flags |= QTextDocument::FindBackward;
    if (!m_pIgnoreCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    QTextDocument* document = m_pText->document();
    QTextCursor found = document->find(text, m_pText->textCursor(), flags);
    if (found.isNull()) {
        // Past the last match, the first (or before the first, the last).
        QTextCursor from(document);
        if (backward)
            from.movePosition(QTextCursor::End);
        // One second try from the far end; it fails only when the text occurs nowhere, and the
        // pane's selection then stays as it was.
        found = document->find(text, from, flags);
    }
    if (found.isNull()) {
        Recount();
        return;
    }
    // Has to come before Recount, which takes the current match's number from this selection.
    m_pText->setTextCursor(found);
    m_pText->centerCursor();
    Recount();
}

void CPaneFindBar::ShowCount()
{
    // m_current is 0 while the selection is not a match, so three matches read "3 matches", and "2
    // of 3" once the second is selected.
    if (m_pField->text().isEmpty())
        m_pCount->clear();
    else if (m_count == 0)
        m_pCount->setText(tr("no match"));
    else if (m_current > 0)
        m_pCount->setText(tr("%1 of %2").arg(m_current).arg(m_count));
    else
        m_pCount->setText(m_count == 1 ? tr("1 match") : tr("%1 matches").arg(m_count));
}
