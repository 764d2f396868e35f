// The grid columns of the windows that list parties (the register and the address book): fixed
// captions, the contact fields in their order.
#pragma once

#include "DataSourceModel.h"

#include <vector>

std::vector<DataSourceModel::Column> partyGridColumns();
