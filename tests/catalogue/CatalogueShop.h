// The set-up of the catalogue windows' tests: a program folder with a new archive, the shipped reports
// and help pages, a user holding every right and the scripted prompt; rows go in through plain SQL.
#pragma once

#include "Archive.h"
#include "Config.h"
#include "Language.h"
#include "Schema.h"
#include "ShopArchive.h"

#include <QtTest>

struct CatalogueShop : ShopArchive
{
    // The texts of the last message shown, then forgets the messages.
    QString lastMessage()
    {
        const QString text = prompt.shown.isEmpty() ? QString() : prompt.shown.last().text;
        prompt.shown.clear();
        return text;
    }
};
