// A shop for the windows' tests: the shop with no window (the built-in texts, a program folder with a new
// archive without the starter VAT rates and unit, the shipped reports and help pages, rows put in through
// plain SQL) and the windows' user of it: the scripted prompt and a user with the read, write and
// print rights (and the documents right when asked).
#pragma once

#include "BareShop.h"
#include "Language.h"
#include "ScriptedPrompt.h"
#include "Session.h"

// The windows' side of a shop, to add to a shop with no window.
struct ShopUser
{
    ScriptedPrompt prompt;

    explicit ShopUser(bool documents = false)
    {
        session().clearUser();
        session().bLettura = session().bScrittura = session().bStampa = true;
        session().bDocumenti = documents;
    }
    ~ShopUser() { session().clearUser(); }
};

struct ShopArchive : BareShop, ShopUser
{
    explicit ShopArchive(bool documents = false) : ShopUser(documents) {}
};
