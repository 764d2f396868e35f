#include "BoxSize.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QtMath>

void fnShowDigitsWhole(QLineEdit* box, int digits)
{
    const QFontMetrics fm(box->font());
    // The box's own size hint is its text width (17 'x') plus frame and margins: keep that part, put the
    // digits and the caret in place of the text.
    const int frame = box->sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x'));
    const int text = fm.horizontalAdvance(QString(digits, QLatin1Char('0'))) + 2;
    box->setMinimumWidth(qMax(0, frame) + text);
}

void fnShowLinesWhole(QPlainTextEdit* box, int lines)
{
    const QFontMetrics fm(box->font());
    const int margins = 2 * qCeil(box->document()->documentMargin()) + 2 * box->frameWidth();
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFixedHeight(lines * fm.lineSpacing() + margins);
}
