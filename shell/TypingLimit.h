// The maximum length of a box that limits typing only: the user cannot make the text longer than the
// limit, while the program may show a longer value in it whole (a computed markup "33,33333" in a box
// of three characters), which the user may still shorten.
#pragma once

#include <QValidator>

class QLineEdit;

class TypingLimit : public QValidator
{
    Q_OBJECT

public:
    // Limits box (which it is installed on) to maxLength typed characters and, unless decimals is
    // negative, to that many digits after the comma (as cKeyValidator::fnLimitDecimals does for a box
    // that shows nothing longer): an edit that would make more is refused whole.
    TypingLimit(QLineEdit* box, int maxLength, int decimals = -1);

    int maxLength() const { return m_maxLength; }
    State validate(QString& input, int& pos) const override;

private:
    QLineEdit* m_box;
    int m_maxLength;
    int m_decimals;
    int m_shown = 0; // the length of the text last shown, set by the program or typed
};
