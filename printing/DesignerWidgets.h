// Small input widgets shared by the designer's panels.
#pragma once

#include <QDoubleSpinBox>
#include <QString>
#include <cmath>

// A length in millimetres, Italian decimal comma, 0.5 mm steps; edits apply when typing ends.
inline QDoubleSpinBox* newMillimetreBox(const QString& objectName, double maximum = 1000,
                                        QWidget* parent = nullptr)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(objectName);
    box->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    box->setRange(0, maximum);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    box->setKeyboardTracking(false);
    return box;
}

// The box's value, or the exact old value where the box only shows it rounded to its decimals.
inline double keptValue(const QDoubleSpinBox* box, double old)
{
    return qAbs(box->value() - old) < 0.5 * std::pow(10.0, -box->decimals()) ? old : box->value();
}
