#pragma once

#include <QFrame>
#include <QStringList>

class QLabel;

// A strip at the top of a pane saying that the part of the class the pane shows is
// damaged, and why: a warning sign, a headline and the reasons in the command line's
// words, the first few in sight and more in the tooltip. Hidden while there is
// nothing to say; its text can be selected and copied.
class CDamageNotice : public QFrame
{
    Q_OBJECT

public:
    static constexpr qsizetype kShown = 3;       // reasons in sight; the others are counted
    static constexpr qsizetype kInToolTip = 50;  // reasons in the tooltip

    explicit CDamageNotice(QWidget* parent = nullptr);

    // headline: what is damaged ("This method's code is damaged:"); no reasons hides the strip.
    void SetReasons(const QString& headline, const QStringList& reasons);
    const QStringList& Reasons() const { return m_reasons; }
    // The text in sight, lines joined by '\n'.
    QString Text() const;

protected:
    bool event(QEvent* event) override;

private:
    // A ground tinted towards amber from the palette's own, so light and dark desktops both read it.
    void Tint();

    QLabel* m_pIcon;
    QLabel* m_pText;
    QStringList m_reasons;
    bool m_bTinting = false;  // setPalette sends a palette change of its own
};
