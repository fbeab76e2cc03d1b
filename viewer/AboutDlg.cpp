/*
 * Builds the About box entirely in its constructor: it sets a font, sizes and places the icon,
 * texts and OK button in units derived from that font, and closes when OK is clicked.
 */
#include "AboutDlg.h"

#include "DialogUnits.h"
#include "IconStrip.h"
#include "ResourceId.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(ResourceName(IDD_ABOUTBOX));
    setWindowTitle(tr("About tessarin"));
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    // Where the named family is not installed, the hint steers Qt to another sans-serif font.
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
    // Needs the font the dialog was just given, so that the positions below scale with its text;
    // the icon's size stays at 32 pixels.
    const CDialogUnits du(font);
    setFixedSize(du.X(238), du.Y(73));

    auto* icon = new QLabel(this);
    icon->setPixmap(CIconStrip::AppIcon().pixmap(32, 32));
    icon->setGeometry(du.X(11), du.Y(17), 32, 32);

    auto* version = new QLabel(tr("tessarin Version %1").arg(QStringLiteral(TESSARIN_VERSION)), this);
    version->setGeometry(du.Rect(40, 10, 119, 8));
    auto* maker = new QLabel(tr("Copyright (C) 2026 Vantrel"), this);
    maker->setGeometry(du.Rect(40, 25, 119, 8));
    m_pLink = new QLabel(tr("For more information about tessarin, visit<br>"
                            "<a href=\"%1\">%1</a>")
                             .arg(QString::fromUtf8(kWebAddress)),
                         this);
    m_pLink->setGeometry(du.Rect(41, 40, 185, 18));
    m_pLink->setTextFormat(Qt::RichText);
    m_pLink->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The label opens the address itself, so no linkActivated handler is needed.
    m_pLink->setOpenExternalLinks(true);

    m_pOk = new QPushButton(tr("OK"), this);
    m_pOk->setGeometry(du.Rect(178, 7, 32, 14));
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
}
