// What the windows that list names with an address and contacts (parties, users, banks) share about
// their list: the grid columns of the address and contact fields in their order and the sort orders by
// those fields, after the window's own; and both for the windows that list people by surname and name.
#pragma once

#include "DataSourceModel.h"
#include "frmCardListForm.h"

#include <vector>

// The leading columns, then the address and contacts from the street to the web site; mobile: with the
// mobile number after the fax.
std::vector<DataSourceModel::Column> addressContactColumns(std::vector<DataSourceModel::Column> leading,
                                                           bool mobile);
// The surname under the window's own caption, the first name, then the address and contacts.
std::vector<DataSourceModel::Column> contactGridColumns(const QString& nameCaption);
// The leading orders, then those by town, province, region, nation, telephones, e-mail and web site,
// captioned by the entries of the same keys in the window's language section (a static text); mobile:
// with the mobile number.
QList<frmCardListForm::SortOrder> addressContactSortOrders(QList<frmCardListForm::SortOrder> leading,
                                                           QStringView section, bool mobile);
// The orders by name and first name, then by the address and contacts.
QList<frmCardListForm::SortOrder> contactSortOrders(QStringView section);
