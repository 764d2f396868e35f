/*
 * Finds the window by name, opening it if needed, and passes the key on; true does not mean the
 * record was found.
 */
#include "ShowRecord.h"

#include "RecordFinder.h"
#include "WindowManager.h"

bool fnShowRecord(const QString& window, qint64 lID)
{
    QWidget* w = fnFindForm(window);
    if (!w) {
        if (!fnOpenForm(window, fmChild)) return false;
        w = fnFindForm(window);
    }
    auto* finder = dynamic_cast<RecordFinder*>(w);
    if (!finder) return false;
    finder->fnCallFindRecord(lID);
    return true;
}
