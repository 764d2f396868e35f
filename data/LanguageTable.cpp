/*
 * Keeps the current texts in a vector that runs parallel to the compiled-in kLanguageEntries, so
 * one position serves both. A lookup turns section and key into positions through a hash, picks
 * one by occurrence and returns the text there. Loading and resetting replace only the texts; the
 * hash is built once, on first use, when the defaults are filled in too, so lng() works before any
 * load.
 */
#include "LanguageTable.h"

#include "ProfileFile.h"
#include "ProgramFolder.h"

#include <QHash>
#include <QList>
#include <QVector>
#include <iterator>

namespace {
struct LanguageEntry
{
    LngKey entry;
    const char16_t* text;
};

#include "LanguageTable.inc"

constexpr int kEntryCount = int(std::size(kLanguageEntries));

QString entryKey(QStringView section, QStringView key)
{
    QString k;
    k.reserve(section.size() + key.size() + 1);
    // The separator keeps pairs apart that would otherwise join alike: "AB" + "C" and "A" + "BC".
    return k.append(section).append(QChar(0x1f)).append(key);
}

struct Table
{
    QVector<QString> texts;
    QHash<QString, QList<int>> index; // section+key -> entry positions, in reading order

    Table()
    {
        texts.reserve(kEntryCount);
        for (int i = 0; i < kEntryCount; ++i) {
            const auto& e = kLanguageEntries[i];
            texts.append(QString::fromUtf16(e.text));
            index[entryKey(e.entry.section, e.entry.key)].append(i);
        }
    }
};

Table& table()
{
    static Table t;
    return t;
}

const QString& text(int i)
{
    return table().texts.at(i);
}

int position(QStringView section, QStringView key, int occurrence = 1)
{
    const auto it = table().index.constFind(entryKey(section, key));
    // Occurrences count from 1, so 0 or a number past the last entry gives -1, just as an unknown
    // key does.
    if (it == table().index.constEnd() || occurrence < 1 || occurrence > it->size()) return -1;
    return it->at(occurrence - 1);
}
} // namespace

void fnResetLanguage()
{
    Table& t = table();
    for (int i = 0; i < kEntryCount; ++i)
        t.texts[i] = QString::fromUtf16(kLanguageEntries[i].text);
}

void fnLoadLanguage()
{
    const ProfileReader file(programPath(QStringLiteral("Language.lng")));
    Table& t = table();
    for (int i = 0; i < kEntryCount; ++i) {
        const auto& e = kLanguageEntries[i];
        // The fallback is the compiled-in text, not the current one, so a second load keeps
        // nothing from the first.
        t.texts[i] =
            file.value(e.entry.section.toString(), e.entry.key.toString(), QString::fromUtf16(e.text));
    }
}

QString lng(const LngKey& entry)
{
    const int i = position(entry.section, entry.key, entry.occurrence);
    if (i < 0) {
        qWarning("Language table: no entry [%s] \"%s\"", qPrintable(entry.section.toString()),
                 qPrintable(entry.key.toString()));
        return QString();
    }
    return text(i);
}

QString lng(const QString& section, const QString& key, int occurrence)
{
    return lng(LngKey{section, key, occurrence});
}
