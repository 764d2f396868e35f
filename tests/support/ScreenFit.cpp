/*
 * Measures text against the room that a box's style or viewport leaves it, and swaps the
 * application font for an object's lifetime.
 */
#include "ScreenFit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>

LargerFont::LargerFont(qreal points) : m_previous(QApplication::font())
{
    // Starting from a copy of the current font keeps its family and weight.
    QFont larger = m_previous;
    larger.setPointSizeF(points);
    QApplication::setFont(larger);
}

LargerFont::~LargerFont()
{
    QApplication::setFont(m_previous);
}

bool showsWholeText(const QLineEdit* box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    const QRect inside = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    constexpr int kLineEditMargin = 2; // QLineEdit's own room on either side of the text
    // With a contents width of 100, text up to 96 wide counts as shown whole.
    return QFontMetrics(box->font()).horizontalAdvance(box->text()) <= inside.width() - 2 * kLineEditMargin;
}

bool showsAllLines(const QPlainTextEdit* box)
{
    // The text starts below the document's margin, scrolled to its first line.
    const QTextDocument* doc = box->document();
    // A wrapped paragraph is one block whose rectangle covers all its lines, so wrapping adds to
    // the height.
    qreal height = doc->documentMargin();
    for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next())
        height += doc->documentLayout()->blockBoundingRect(b).height();
    return box->verticalScrollBar()->value() == 0 && box->viewport()->height() >= height;
}
