/*
 * Paints a scaled-to-size picture over the whole of a fixed 400 by 263 window, centred on the
 * primary screen, with a red label across its lower part that shows only up to major version 3.
 */
#include "frmSplashScreen.h"

#include "Icons.h"
#include "ProgramVersion.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {
constexpr int kWidth = 400;
constexpr int kHeight = 263;
} // namespace

frmSplashScreen::frmSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_lblBeta(new QLabel(QStringLiteral("BETA TEST VERSION"), this))
{
    setObjectName(QStringLiteral("frmSplashScreen"));
    setFixedSize(kWidth, kHeight);

    QFont beta = m_lblBeta->font();
    beta.setPointSize(18);
    beta.setBold(true);
    m_lblBeta->setObjectName(QStringLiteral("lblBeta"));
    m_lblBeta->setFont(beta);
    m_lblBeta->setStyleSheet(QStringLiteral("color: red;"));
    m_lblBeta->setAlignment(Qt::AlignCenter);
    // The band starts at 263 - 60 = 203 and ends 20 pixels above the lower edge.
    m_lblBeta->setGeometry(0, kHeight - 60, kWidth, 40);
    // Only the test releases of the old versions wore the label.
    m_lblBeta->setVisible(kVersionMajor <= 3);

    // The size must be fixed by now, since rect() supplies the half to subtract: on a 1920 x 1080
    // screen at the origin, (959, 539) - (199, 131) puts the corner at (760, 408).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void frmSplashScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(rect(), t4Pixmap(IconRole::Splash, size()));
}
