// The set-up of the document windows' tests: the documents' shop with no window (four VAT rates, two
// discounts, three articles with a stock card and two parties, documents built as values and stored
// through the store) and a user holding every right, the documents' too, with the scripted prompt.
#pragma once

#include "BareDocumentShop.h"
#include "ShopArchive.h"

struct DocumentShop : BareDocumentShop, ShopUser
{
    DocumentShop() : ShopUser(true) {}
};
