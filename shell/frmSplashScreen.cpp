#include "frmSplashScreen.h"

#include "Config.h"
#include "ProgramVersion.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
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
    m_lblBeta->setGeometry(0, kHeight - 60, kWidth, 40);
    // Only the test releases of the old versions wore the label.
    m_lblBeta->setVisible(kVersionMajor <= 3);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void frmSplashScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x1d, 0x4e, 0x89));
    sky.setColorAt(1, QColor(0x0b, 0x21, 0x3f));
    p.fillRect(rect(), sky);

    // A till receipt in the corner: the shop this program serves.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xf1, 0xe8));
    p.drawRoundedRect(QRectF(300, 40, 70, 120), 4, 4);
    p.setPen(QPen(QColor(0x9a, 0x9a, 0x9a), 2));
    for (int y = 60; y < 140; y += 14) p.drawLine(310, y, 360, y);

    p.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(24);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(24, 60, 280, 50), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(kProgramShortTitle));

    QFont small = font();
    small.setPointSize(10);
    p.setFont(small);
    p.drawText(QRect(26, 110, 280, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Versione %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
    p.drawText(QRect(26, 134, 280, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Banco, magazzino e documenti fiscali"));
}
