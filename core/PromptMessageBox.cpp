/*
 * Builds a modal box from an optional icon, a text in a scroll area and a row of buttons, and
 * answers with the value of the button pressed. The text widget measures itself through one text
 * document, whose wrap width is shared by measuring and painting. Each time the box is about to be
 * shown, it measures the text against the screen and fixes the size of the scroll area; the layout
 * then sizes the window around it. Escape and closing take an answer chosen together with the
 * buttons.
 */
#include "PromptMessageBox.h"

#include <QAbstractTextDocumentLayout>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextOption>
#include <cmath>

namespace {
// The width below which a text stays on one line, and to which a longer one wraps first.
constexpr int kSoftWidth = 500;
} // namespace

MessageText::MessageText(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    // Without a margin the document's size is exactly that of the text, which the width and height
    // sums rely on.
    m_document.setDocumentMargin(0);
    QTextOption option = m_document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document.setDefaultTextOption(option);
    m_document.setDefaultFont(font());
    // Plain text, so that markup characters in a message appear as typed.
    m_document.setPlainText(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The scroll area asks the size policy whether the height follows the width; with this set, it
    // gives the text its full wrapped height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Sets the wrap width shared by measuring and painting; an unchanged width skips a new layout.
void MessageText::layOut(int width) const
{
    if (!qFuzzyCompare(m_document.textWidth(), qreal(width))) m_document.setTextWidth(width);
}

// Leaves the document unwrapped, so whatever reads a height or draws afterwards must call layOut
// first.
int MessageText::naturalWidth() const
{
    m_document.setTextWidth(-1);
    return int(std::ceil(m_document.idealWidth()));
}

int MessageText::longestWordWidth() const
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& word : m_text.split(blanks, Qt::SkipEmptyParts))
        widest = qMax(widest, metrics.horizontalAdvance(word));
    return widest;
}

int MessageText::heightForWidth(int width) const
{
    layOut(width);
    // Rounded up so that the last line is not cut: 31.2 becomes 32.
    return int(std::ceil(m_document.size().height()));
}

QSize MessageText::sizeHint() const
{
    // A natural width of 320 stays 320 and one of 800 becomes 500; the height is then measured at
    // that width.
    const int width = qMin(naturalWidth(), kSoftWidth);
    return {width, heightForWidth(width)};
}

QSize MessageText::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 10, fontMetrics().height()};
}

void MessageText::paintEvent(QPaintEvent*)
{
    layOut(width());
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The document draws with the Text colour, meant for entry fields; this text stands on the
    // window background and needs WindowText.
    context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    m_document.documentLayout()->draw(&painter, context);
}

void MessageText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        m_document.setDefaultFont(font());
        // Dropping the width makes the next layOut wrap again with the new font, even at the same
        // width as before.
        m_document.setTextWidth(-1);
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

PromptMessageBox::PromptMessageBox(MsgIcon icon, MsgButtons buttons, const QString& title,
                                   const QString& text, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setModal(true);
    auto* grid = new QGridLayout(this);
    // The window takes the layout's size and cannot be resized by the user, so fitToScreen only
    // has to size the scroll area.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // SP_CustomBase stands for no icon; m_picture then stays null and takes no room in the width
    // sum.
    QStyle::StandardPixmap standard = QStyle::SP_CustomBase;
    switch (icon) {
    case MsgIcon::Information:
        standard = QStyle::SP_MessageBoxInformation;
        break;
    case MsgIcon::Exclamation:
        standard = QStyle::SP_MessageBoxWarning;
        break;
    case MsgIcon::Critical:
        standard = QStyle::SP_MessageBoxCritical;
        break;
    case MsgIcon::Question:
        standard = QStyle::SP_MessageBoxQuestion;
        break;
    case MsgIcon::None:
        break;
    }
    if (standard != QStyle::SP_CustomBase) {
        auto* picture = new QLabel(this);
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        picture->setPixmap(style()->standardIcon(standard, nullptr, this).pixmap(size, size));
        picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        grid->addWidget(picture, 0, 0, Qt::AlignTop);
        m_picture = picture;
    }

    // Created without a parent because setWidget below makes the scroll area its owner.
    m_text = new MessageText(text);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Window);
    m_scroll->setWidget(m_text);
    grid->addWidget(m_scroll, 0, 1);

    auto* box = new QDialogButtonBox(Qt::Horizontal, this);
    const auto add = [&](const QString& caption, QDialogButtonBox::ButtonRole role, int answer) {
        QPushButton* button = box->addButton(caption, role);
        // The answer itself becomes the result of exec(), in place of Accepted or Rejected.
        connect(button, &QPushButton::clicked, this, [this, answer] { done(answer); });
        return button;
    };
    switch (buttons) {
    case MsgButtons::Ok:
        m_default = add(QStringLiteral("OK"), QDialogButtonBox::AcceptRole, vbOK);
        // The sets with a Cancel button keep the initial vbCancel; those without one must set
        // their own answer here.
        m_escapeAnswer = vbOK;
        break;
    case MsgButtons::OkCancel:
        m_default = add(QStringLiteral("OK"), QDialogButtonBox::AcceptRole, vbOK);
        add(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole, vbCancel);
        break;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoDefaultNo: {
        QPushButton* yes = add(QStringLiteral("Sì"), QDialogButtonBox::YesRole, vbYes);
        QPushButton* no = add(QStringLiteral("No"), QDialogButtonBox::NoRole, vbNo);
        m_default = buttons == MsgButtons::YesNo ? yes : no;
        m_escapeAnswer = vbNo;
        break;
    }
    case MsgButtons::YesNoCancel:
        m_default = add(QStringLiteral("Sì"), QDialogButtonBox::YesRole, vbYes);
        add(QStringLiteral("No"), QDialogButtonBox::NoRole, vbNo);
        add(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole, vbCancel);
        break;
    }
    if (auto* button = qobject_cast<QPushButton*>(m_default)) button->setDefault(true);
    grid->addWidget(box, 1, 0, 1, 2);
}

// Escape and the window's close button both arrive here; the base version would return 0, which is
// none of the button answers.
void PromptMessageBox::reject()
{
    done(m_escapeAnswer);
}

void PromptMessageBox::setVisible(bool visible)
{
    // Sized before it is placed, so that it is placed whole on the screen.
    if (visible) fitToScreen();
    QDialog::setVisible(visible);
}

void PromptMessageBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The style decides the order of the buttons, so the default one is given the focus
    // explicitly.
    if (m_default) m_default->setFocus();
}

void PromptMessageBox::fitToScreen()
{
    // The style and font must be applied before anything is measured.
    ensurePolished();
    const QScreen* where = screen();
    const QRect room = where ? where->availableGeometry() : QRect(0, 0, 800, 600);
    // What the box adds around the text: the icon, the margins, the buttons, room for the window's frame.
    auto* grid = static_cast<QGridLayout*>(layout());
    const QMargins margins = grid->contentsMargins();
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 40;
    const int besideText = (m_picture ? m_picture->sizeHint().width() + grid->horizontalSpacing() : 0) +
                           margins.left() + margins.right() + frame;
    // Never below the soft width, even on a very narrow screen.
    const int maxWidth = qMax(kSoftWidth, room.width() - besideText);
    // One line when it fits the soft width; else as wide as its longest word (a path), within the screen.
    const int natural = m_text->naturalWidth();
    // With a maxWidth of 1700: natural 320 gives 320; natural 1200 with a longest word of 80 gives
    // 500, of 700 gives 700; a word of 3000 gives 1700 and breaks inside.
    const int textWidth =
        natural <= kSoftWidth ? natural : qMin(qMax(kSoftWidth, m_text->longestWordWidth()), maxWidth);
    const int textHeight = m_text->heightForWidth(textWidth);
    // Relies on the button row being the last item the constructor adds to the grid.
    const int buttonsHeight = grid->itemAt(grid->count() - 1)->sizeHint().height();
    // At least three lines of text stay visible, however low the screen.
    const int maxHeight =
        qMax(fontMetrics().height() * 3, room.height() - buttonsHeight - margins.top() - margins.bottom() -
                                             grid->verticalSpacing() - frame -
                                             style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const bool scrolls = textHeight > maxHeight;
    // The bar gets width of its own; taken from the text, it would wrap the text again and make it
    // taller than measured.
    const int bar = scrolls ? m_scroll->verticalScrollBar()->sizeHint().width() : 0;
    m_scroll->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_scroll->setFixedSize(textWidth + bar, qMin(textHeight, maxHeight));
    // Applies the new size at once, before the window is placed.
    grid->activate();
}
