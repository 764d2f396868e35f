// The item panel of the report designer: kind, text, the published name (offered from the names the
// print routine defined), format and decimals, font, alignment and position of the one selected item.
#pragma once

#include "LayoutEditor.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QSpinBox;

class ItemPropertiesPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ItemPropertiesPanel(LayoutEditor* editor, QWidget* parent = nullptr);

    // The names a variable item and a field item may take.
    void setNames(const QStringList& variables, const QStringList& fields);

private:
    void refresh();
    void fillNames(ItemKind kind);
    void apply();

    LayoutEditor* m_editor;
    QStringList m_variables;
    QStringList m_fields;
    bool m_refreshing = false;
    QString m_shownFamily;

    QComboBox* m_kind;
    QLineEdit* m_text;
    QComboBox* m_name;
    QComboBox* m_format;
    QSpinBox* m_decimals;
    QSpinBox* m_maxDecimals;
    QFontComboBox* m_family;
    QDoubleSpinBox* m_size;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_underline;
    QComboBox* m_align;
    QComboBox* m_valign;
    QCheckBox* m_wrap;
    QDoubleSpinBox* m_x;
    QDoubleSpinBox* m_y;
    QDoubleSpinBox* m_width;
    QDoubleSpinBox* m_height;
};
