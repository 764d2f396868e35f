// The one-time recalculation of the stored totals of every document that is not final, offered when the
// document window opens until it has run once ("updates"/"ricalcolo1" of the settings file), to users who
// may write. A final document keeps the totals it was issued with; the closing message says how many.
#pragma once

#include <QString>

class QWidget;

// Asks, recomputes in one unit of work and says it is done; true when the totals were rewritten (the
// caller reads its documents again).
bool fnRecalculateTotalsOnce(QWidget* parent, const QString& title);
