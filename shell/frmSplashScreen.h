// The borderless window shown while the main window is being built.
#pragma once

#include <QWidget>

class QLabel;

class frmSplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplashScreen(QWidget* parent = nullptr);

    QLabel* lblBeta() const { return m_lblBeta; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_lblBeta;
};
