#pragma once

#include <QDockWidget>
#include <QString>

#include <memory>

class CClassDetails;
class CJavaClass;
class QPlainTextEdit;

// View > Details: what the class declares, or what the selected member does,
// as text that can be selected and copied. Docked below the form, hidden
// until asked for; the form is the same whether it shows or not.
class CDetailsPane : public QDockWidget
{
    Q_OBJECT

public:
    explicit CDetailsPane(QWidget* parent = nullptr);
    ~CDetailsPane() override;

    // Shows member (an index into record's m_members) or, for -1, the class.
    void Show(const CJavaClass* record, const CClassDetails* details, int member);
    QString Text() const;

    // The pane's text for the class (member -1) or one member, class-file texts decoded.
    static QString ClassText(const CClassDetails& details);
    static QString MemberText(const CJavaClass& record, const CClassDetails& details, int member);

private:
    QPlainTextEdit* m_pText;
};
