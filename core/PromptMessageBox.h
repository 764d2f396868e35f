// The message box of the prompt service: its text wraps at word boundaries, a word longer than a line (a
// path) wherever it must, and the box grows to show the whole text within the screen, scrolling only a
// text taller than the screen.
#pragma once

#include "PromptService.h"

#include <QDialog>
#include <QTextDocument>

class QAbstractButton;
class QScrollArea;

// The text of a message, laid out at the width it is given.
class MessageText : public QWidget
{
    Q_OBJECT

public:
    explicit MessageText(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // The width of the text on one line per paragraph, and of its longest word.
    int naturalWidth() const;
    int longestWordWidth() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layOut(int width) const;

    QString m_text;
    mutable QTextDocument m_document;
};

class PromptMessageBox : public QDialog
{
    Q_OBJECT

public:
    PromptMessageBox(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                     QWidget* parent = nullptr);

    MessageText* messageText() const { return m_text; }
    // Shows the box modal and returns the answer (MsgResult); Escape and closing answer as Cancel, or No,
    // or the only button.
    int ask() { return exec(); }

    void reject() override;
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitToScreen();

    QWidget* m_picture = nullptr;
    MessageText* m_text = nullptr;
    QScrollArea* m_scroll = nullptr;
    QAbstractButton* m_default = nullptr;
    int m_escapeAnswer = vbCancel;
};
