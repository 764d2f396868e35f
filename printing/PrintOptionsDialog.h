// The print-options dialog of a job: a text, all pages or a page range, and the copies when offered.
#pragma once

#include <QDialog>

class QLabel;
class QRadioButton;
class QSpinBox;

class PrintOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    // copies < 1 hides the copies box.
    PrintOptionsDialog(QWidget* parent, const QString& text, int copies);

    // The chosen range, or {1, 32767} for every page.
    int firstPage() const;
    int lastPage() const;
    int copies() const;
    // Chooses a range (as the user would); first > last is corrected to a one-page range.
    void setRange(int first, int last);

private:
    QRadioButton* m_all;
    QRadioButton* m_range;
    QSpinBox* m_from;
    QSpinBox* m_to;
    QSpinBox* m_copies;
    bool m_offerCopies = false;
};
