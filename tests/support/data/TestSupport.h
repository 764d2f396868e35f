// Fails the running test function at every lookup of an entry the language table does not have (a
// mistyped section or key shows as an empty caption, which no other check would notice), from the call
// until the function ends. Every program folder of a test calls it; a test that shows windows without
// one calls it in its init().
void failOnMissingLanguageEntries();

// A fresh temporary program folder for each test: TAVENDO4_HOME points at it, Data/ exists,
// the configuration is loaded from it and the credential store is an in-memory one. While it lives,
// the passwords of the archives made in it are hashed at a cheap cost, and a lookup of a language entry
// that the table does not have fails the test.
#pragma once

#include "CredentialStore.h"
#include "PasswordHash.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TestProgramFolder
{
public:
    // The iterations of the hashes made in a test folder: a few milliseconds instead of 0.4 s.
    static constexpr int kHashIterations = 1000;

    TestProgramFolder();
    ~TestProgramFolder();

    QString path() const;
    QString file(const QString& relative) const;
    // Writes a text file under the folder (parents created).
    void writeFile(const QString& relative, const QByteArray& contents) const;
    // Reloads the configuration values from the folder.
    void reload();
    // Copies the shipped REPORTS/ and HELP/ of the source tree into the folder.
    void installResources() const;

    MemoryCredentialStore credentials;

private:
    PasswordHashCostForTests m_cheapHashes{kHashIterations};
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_previousHome;
};
