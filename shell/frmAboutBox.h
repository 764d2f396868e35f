// The about box: the program's title, platform line, version and a short notice.
#pragma once

#include "T4Window.h"

#include <QDialog>

// Declares a Qt dialog that can also be driven through the T4Window interface, whose fnInit and
// fnCallUnload it overrides; the public widget pointers start as null and can be used only once
// they are assigned.
class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmAboutBox : public QDialog, public T4Window
{
    Q_OBJECT

public:
    explicit frmAboutBox(QWidget* parent = nullptr);

    void fnInit() override;
    void fnCallUnload() override;

    QLabel* imgInfoScreen = nullptr;
    QLabel* imgIcona = nullptr;
    QLabel* lblTitolo = nullptr;
    QLabel* lblPerWindows = nullptr;
    QLabel* lblVersione = nullptr;
    QPlainTextEdit* txtCopyright = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fnApplyLanguage();
};
