#pragma once

#include <QDialog>

class QPushButton;

// The modal About box; nothing is read back from it.
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QPushButton* m_pOk;
};
