// What the windows' tests need to check that boxes show what they hold on a small screen with large
// text: a larger application font for a test's life, the room a data window has on a laptop, and
// whether a box shows its whole text.
#pragma once

#include <QFont>
#include <QSize>

class QLineEdit;
class QPlainTextEdit;

// The application's font made larger while it lives, as on a desktop set to larger text.
class LargerFont
{
public:
    explicit LargerFont(qreal points);
    ~LargerFont();
    LargerFont(const LargerFont&) = delete;
    LargerFont& operator=(const LargerFont&) = delete;

private:
    QFont m_previous;
};

// What the main window leaves its data window on a 1366 × 768 screen (the navigation pane, the bars and
// the desktop's panel taken away).
inline constexpr QSize kLaptopWorkArea{1120, 600};

// The box shows its text whole, without scrolling it sideways.
bool showsWholeText(const QLineEdit* box);
// The box shows every line of its text, without scrolling.
bool showsAllLines(const QPlainTextEdit* box);
