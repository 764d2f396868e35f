// The built-in web browser: a working child of the main window with an address box, a tool bar and the
// page. It shows web pages and the program's help pages only; mail addresses go to the desktop.
#pragma once

#include "T4Window.h"
#include "cKeyValidator.h"

#include <QWidget>

class BrowserView;
class QAction;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolBar;

class frmWebBrowser : public QWidget, public T4Window
{
    Q_OBJECT

public:
    explicit frmWebBrowser(QWidget* parent = nullptr);

    void fnInit() override;
    // Goes to the address typed in txtURL; nothing when it is empty.
    void fnNavigate();
    // The home address of the installation, as it goes into txtURL.
    static QString homeAddress();

    BrowserView* view() const { return m_view; }

    QToolBar* atbChild = nullptr;
    QAction* mnuIndietro = nullptr;
    QAction* mnuAvanti = nullptr;
    QAction* mnuStop = nullptr;
    QAction* mnuHome = nullptr;
    QAction* mnuAggiorna = nullptr;
    QAction* mnuPreferiti = nullptr;
    QAction* mnuChiudi = nullptr;
    QLineEdit* txtURL = nullptr;
    QPushButton* cmdVai = nullptr;
    QWidget* webMain = nullptr;
    QStatusBar* stbBrowser = nullptr;

private:
    void fnApplyLanguage();

    BrowserView* m_view = nullptr;
    cKeyValidator m_keyFilter;
};
