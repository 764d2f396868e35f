#include "TypingLimit.h"

#include <QLineEdit>

TypingLimit::TypingLimit(QLineEdit* box, int maxLength) : QValidator(box), m_maxLength(maxLength)
{
    // A text put in by the program is not validated: remember its length, so that shortening it is allowed.
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { m_shown = int(text.size()); });
    m_shown = int(box->text().size());
    box->setValidator(this);
}

QValidator::State TypingLimit::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    return input.size() <= m_maxLength || input.size() < m_shown ? Acceptable : Invalid;
}
