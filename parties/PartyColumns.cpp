/*
 * Reuses the shared contact columns, giving them the parties' surname caption.
 */
#include "PartyColumns.h"

#include "ContactColumns.h"

std::vector<DataSourceModel::Column> partyGridColumns()
{
    return contactGridColumns(QStringLiteral("Cognome o Rag. Soc."));
}
