// The grid columns of the windows that list people with an address (parties, users): the name under
// the window's own caption, then the address and contact fields in their order.
#pragma once

#include "DataSourceModel.h"

#include <vector>

std::vector<DataSourceModel::Column> contactGridColumns(const QString& nameCaption);
