#include "TypingLimit.h"

#include <QLineEdit>

TypingLimit::TypingLimit(QLineEdit* box, int maxLength) : QValidator(box), m_box(box), m_maxLength(maxLength)
{
    // The length of the text before each edit, so that shortening a long text is allowed.
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { m_shown = int(text.size()); });
    m_shown = int(box->text().size());
    box->setValidator(this);
}

QValidator::State TypingLimit::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    // A text the program puts in (the box unmodified since) goes in whole.
    if (!m_box->isModified()) return Acceptable;
    return input.size() <= m_maxLength || input.size() < m_shown ? Acceptable : Invalid;
}
