// The frame of the program's small fixed dialogs: modal, no minimise or maximise box, the title in the
// caption and in bold beside the dialog's picture at the top.
#pragma once

#include "Icons.h"

class QDialog;
class QLabel;
class QVBoxLayout;

// Names and frames dialog; returns its main layout with the heading row in place, for the dialog's
// controls. *picture (when given) receives the picture's label.
QVBoxLayout* fnDialogFrame(QDialog* dialog, const QString& name, IconRole picture, const QString& title,
                           QLabel** pictureLabel = nullptr);
