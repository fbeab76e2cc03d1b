#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The modal About box; nothing is read back from it.
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char* kWebAddress = "https://tessarin.example.com/";

    explicit CAboutDlg(QWidget* parent = nullptr);

    QPushButton* m_pOk;
    QLabel* m_pLink;  // the web address, opened in the browser when clicked
};
