#pragma once

#include <QDockWidget>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CClassDetails;
class CDamageNotice;
class CJavaClass;
class QPlainTextEdit;

// View > Details: what the class declares, or what the selected member does,
// as text that can be selected and copied. Docked below the form, hidden
// until asked for; the form is the same whether it shows or not. The class
// names in it are links, followed as the super class is: by a click that
// selects nothing, or by Enter with the text cursor in one. Attributes that are
// malformed or name what the pool does not hold, and signatures that do not parse,
// are told in a notice above the text, as --details tells them.
class CDetailsPane : public QDockWidget
{
    Q_OBJECT

public:
    explicit CDetailsPane(QWidget* parent = nullptr);
    ~CDetailsPane() override;

    // Shows member (an index into record's m_members) or, for -1, the class.
    void Show(const CJavaClass* record, const CClassDetails* details, int member);
    QString Text() const;
    // What the notice says is damaged, in the command line's words; empty when nothing is.
    const QStringList& Damage() const;

    // The reasons of details.DamagedParts(), as the notice lists them.
    static QStringList DamagedParts(const CClassDetails& details);

    // The pane's text for the class (member -1) or one member, class-file texts decoded.
    static QString ClassText(const CClassDetails& details);
    static QString MemberText(const CJavaClass& record, const CClassDetails& details, int member);

    // A class named in text: where, and the name as dotted in class files (java.util.Map$Entry).
    struct SLink {
        int start;
        int end;
        QString name;
    };
    // So many names at most are links, so a class naming thousands of others still shows at once.
    static constexpr std::size_t kMostLinks = 4096;
    // The package-qualified class names in text, the first most of them: a dotted name
    // cut after its last part that starts with a capital, as class names do (java.base
    // and a method's name after its class are not links).
    static std::vector<SLink> ClassNames(const QString& text, std::size_t most = kMostLinks);
    // The link at position of the text, or null.
    const SLink* LinkAt(int position) const;

signals:
    void classActivated(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows text with its class names drawn as links, in the palette's link colour.
    void SetText(const QString& text);

    QPlainTextEdit* m_pText;
    CDamageNotice* m_pDamage;
    std::vector<SLink> m_links;
};
