#include "DamageNotice.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

CDamageNotice::CDamageNotice(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("IDC_DAMAGE"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    m_pIcon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    m_pIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size));
    m_pIcon->setAlignment(Qt::AlignTop);
    layout->addWidget(m_pIcon);
    m_pText = new QLabel(this);
    m_pText->setTextFormat(Qt::PlainText);
    m_pText->setWordWrap(true);
    m_pText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_pText, 1);
    Tint();
    hide();
}

void CDamageNotice::SetReasons(const QString& headline, const QStringList& reasons)
{
    m_reasons = reasons;
    if (reasons.isEmpty()) {
        m_pText->clear();
        setToolTip({});
        hide();
        return;
    }
    // One bullet each, so a reason that wraps still reads as one.
    const auto list = [&](qsizetype most) {
        QStringList lines;
        for (qsizetype i = 0; i < reasons.size() && i < most; ++i)
            lines.append(QStringLiteral("\u2022 ") + reasons[i]);
        if (reasons.size() > most)
            lines.append(tr("... and %1 more").arg(reasons.size() - most));
        return lines.join(u'\n');
    };
    m_pText->setText(headline + u'\n' + list(kShown));
    // The tooltip goes on where the strip stops, so more than the first few can be read.
    setToolTip(list(kInToolTip));
    show();
}

QString CDamageNotice::Text() const
{
    return m_pText->text();
}

bool CDamageNotice::event(QEvent* event)
{
    const bool handled = QFrame::event(event);
    // A dark desktop has just changed the palette the tint is made from.
    if ((event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) && !m_bTinting)
        Tint();
    return handled;
}

void CDamageNotice::Tint()
{
    m_bTinting = true;
    // From the application's palette: the panes around keep it, and it is already the new
    // one while the widgets hear of a change one by one.
    QPalette tinted = QApplication::palette(this);
    const QColor base = tinted.color(QPalette::Base);
    const QColor amber(0xf0, 0xb0, 0x00);
    const auto mix = [](int a, int b) { return (a * 3 + b) / 4; };
    tinted.setColor(QPalette::Window, QColor(mix(base.red(), amber.red()), mix(base.green(), amber.green()),
                                              mix(base.blue(), amber.blue())));
    tinted.setColor(QPalette::WindowText, tinted.color(QPalette::Text));
    setPalette(tinted);
    m_bTinting = false;
}
