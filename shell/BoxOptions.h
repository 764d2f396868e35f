// What an entry box or a drop-down list of a form is made with: its name, key-filter rule, typing limit,
// widths, alignment and whether it only shows; makeBox makes one from it, so every form makes its boxes
// in one way.
#pragma once

#include <QString>
#include <Qt>

class QWidget;

struct BoxOptions
{
    QString name;             // the object name: txtNumero, cmbTipoDoc
    QString tag = {};         // the key filter's rule ("Integer", "Date"); empty: none
    int maxLength = 0;        // the most characters typed; 0: the box's own limit
    int minWidth = 0;         // 0: as narrow as the layout makes it
    int maxWidth = 0;         // 0: as wide as the layout makes it
    Qt::Alignment align = {}; // empty: the box's own
    bool readOnly = false;    // shown, never typed into (a list: never chosen)
    bool grey = false;        // on the grey of a value the program keeps (the key)
    bool noFocus = false;     // never visited by Tab nor by a click
};

// A QLineEdit or a QComboBox of parent made as options says.
template <class Box> Box* makeBox(QWidget* parent, const BoxOptions& options);
