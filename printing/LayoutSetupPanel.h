// The page panel of the report designer: page size, orientation and margins, the band heights and rows
// per page of a list, the grid of a label project.
#pragma once

#include "LayoutEditor.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

class LayoutSetupPanel : public QWidget
{
    Q_OBJECT
public:
    explicit LayoutSetupPanel(LayoutEditor* editor, QWidget* parent = nullptr);

private:
    void refresh();
    void applyPage();
    void applyLabel();

    LayoutEditor* m_editor;
    bool m_refreshing = false;

    QComboBox* m_paper;
    QDoubleSpinBox* m_pageWidth;
    QDoubleSpinBox* m_pageHeight;
    QCheckBox* m_landscape;
    QDoubleSpinBox* m_margins[4];
    QSpinBox* m_rowsPerPage = nullptr;
    std::vector<std::pair<BandKind, QDoubleSpinBox*>> m_bands;
    QDoubleSpinBox* m_labelWidth = nullptr;
    QDoubleSpinBox* m_labelHeight = nullptr;
    QSpinBox* m_columns = nullptr;
    QSpinBox* m_rows = nullptr;
    QDoubleSpinBox* m_columnGap = nullptr;
    QDoubleSpinBox* m_rowGap = nullptr;
};
