/*
 * Turns a BoxOptions into a text box or a drop-down list, applying the common settings first and
 * then those of the kind; empty or zero options leave the widget's defaults.
 */
#include "BoxOptions.h"

#include <QComboBox>
#include <QLineEdit>
#include <type_traits>

template <class Box> Box* makeBox(QWidget* parent, const BoxOptions& options)
{
    auto* box = new Box(parent);
    box->setObjectName(options.name);
    if (!options.tag.isEmpty()) box->setProperty("Tag", options.tag);
    if (options.minWidth > 0) box->setMinimumWidth(options.minWidth);
    if (options.maxWidth > 0) box->setMaximumWidth(options.maxWidth);
    if (options.grey) box->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    if (options.noFocus) box->setFocusPolicy(Qt::NoFocus);
    // Decided at compile time, since QComboBox has no setMaxLength, setAlignment or setReadOnly to
    // call.
    if constexpr (std::is_same_v<Box, QLineEdit>) {
        if (options.maxLength > 0) box->setMaxLength(options.maxLength);
        if (options.align) box->setAlignment(options.align);
        box->setReadOnly(options.readOnly);
    } else {
        // A list that only shows is one the user cannot open.
        if (options.readOnly) box->setEnabled(false);
    }
    return box;
}

// The template's body is visible only here, so another box type needs its own line to link.
template QLineEdit* makeBox<QLineEdit>(QWidget* parent, const BoxOptions& options);
template QComboBox* makeBox<QComboBox>(QWidget* parent, const BoxOptions& options);
