// The frame of the fixed dialogs: the grey band at the top with the window's picture and its title,
// the body, and the row of buttons at the bottom. None of them is the default button: Enter in a box
// belongs to the box (look-ups, the list), and Enter on a focused button presses that button.
#pragma once

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QString;
class QVBoxLayout;

class DialogFrame
{
public:
    explicit DialogFrame(QDialog* dialog);

    // A button of the bottom row, added after what the row already holds.
    QPushButton* addButton(const char* name, const QString& text);

    QHBoxLayout* band = nullptr; // imgIcona, lblFrmTitle, a stretch; more may follow
    QLabel* imgIcona = nullptr;
    QLabel* lblFrmTitle = nullptr;
    QVBoxLayout* body = nullptr;
    QHBoxLayout* buttons = nullptr;

private:
    QDialog* m_dialog;
};
