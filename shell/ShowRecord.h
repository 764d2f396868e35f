// Shows a record in a record window opened by name: the window is opened as the working window when it
// is not loaded, and only when it is there is it asked to find the record.
#pragma once

#include <QString>
#include <QtGlobal>

// True when the window is loaded and was asked to show the record with key lID.
bool fnShowRecord(const QString& window, qint64 lID);
