// What the windows that list people with an address (parties, users) share about their list: the grid
// columns, the name under the window's own caption, then the address and contact fields in their order;
// and the sort orders by those fields.
#pragma once

#include "DataSourceModel.h"
#include "frmCardListForm.h"

#include <vector>

std::vector<DataSourceModel::Column> contactGridColumns(const QString& nameCaption);
// The orders by name, first name, town, province, region, nation, telephones, e-mail and web site,
// captioned by the entries of the same keys in the window's language section (a static text).
QList<frmCardListForm::SortOrder> contactSortOrders(QStringView section);
