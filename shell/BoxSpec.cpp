/*
 * Makes a QLineEdit or a QComboBox from one BoxSpec, leaving Qt's own widths, length and alignment
 * wherever the spec gives zero; the two instantiations at the end let other source files link to
 * the template defined here.
 */
#include "BoxSpec.h"

#include <QComboBox>
#include <QLineEdit>
#include <type_traits>

template <class Box> Box* makeBox(QWidget* parent, const BoxSpec& spec)
{
    auto* box = new Box(parent);
    box->setObjectName(spec.name);
    if (!spec.tag.isEmpty()) box->setProperty("Tag", spec.tag);
    if (spec.minWidth > 0) box->setMinimumWidth(spec.minWidth);
    if (spec.maxWidth > 0) box->setMaximumWidth(spec.maxWidth);
    if (spec.grey) box->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    if (spec.noFocus) box->setFocusPolicy(Qt::NoFocus);
    // Settled at compile time: QComboBox has no setMaxLength, setAlignment or setReadOnly, so a
    // plain if would not compile.
    if constexpr (std::is_same_v<Box, QLineEdit>) {
        if (spec.maxLength > 0) box->setMaxLength(spec.maxLength);
        if (spec.align) box->setAlignment(spec.align);
        box->setReadOnly(spec.readOnly);
    } else {
        // A list that only shows is one the user cannot open.
        if (spec.readOnly) box->setEnabled(false);
    }
    return box;
}

template QLineEdit* makeBox<QLineEdit>(QWidget* parent, const BoxSpec& spec);
template QComboBox* makeBox<QComboBox>(QWidget* parent, const BoxSpec& spec);
