#include "TypingLimit.h"

#include <QLineEdit>

TypingLimit::TypingLimit(QLineEdit* box, int maxLength, int decimals)
    : QValidator(box), m_box(box), m_maxLength(maxLength), m_decimals(decimals)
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
    if (input.size() < m_shown) return Acceptable;
    if (const qsizetype comma = input.indexOf(QLatin1Char(','));
        m_decimals >= 0 && comma >= 0 && input.size() - comma - 1 > m_decimals)
        return Invalid;
    return input.size() <= m_maxLength ? Acceptable : Invalid;
}
