/*
 * Redirects the program to a temporary folder through TAVENDO4_HOME and a credential store of its
 * own, and undoes both when the test's folder object goes away. The variable is set before the
 * configuration is loaded, since the load has to find the new folder.
 */
#include "TestSupport.h"

#include "Archive.h"
#include "Config.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

void failOnMissingLanguageEntries()
{
    // The warning the language table gives for an entry it does not have.
    static const QRegularExpression missing(QStringLiteral("^Language table: no entry "));
    QTest::failOnWarning(missing);
}

TestProgramFolder::TestProgramFolder() : m_dir(std::make_unique<QTemporaryDir>())
{
    failOnMissingLanguageEntries();
    m_previousHome = qgetenv("TAVENDO4_HOME");
    qputenv("TAVENDO4_HOME", m_dir->path().toUtf8());
    QDir(m_dir->path()).mkpath(QStringLiteral("Data"));
    setCredentialStore(&credentials);
    reload();
}

TestProgramFolder::~TestProgramFolder()
{
    // Connections close while the folder still exists: m_dir removes it only after this body has
    // run. The store is unset here because credentials is a member and dies with the object.
    Archive::closeAll();
    setCredentialStore(nullptr);
    if (m_previousHome.isEmpty())
        qunsetenv("TAVENDO4_HOME");
    else
        qputenv("TAVENDO4_HOME", m_previousHome);
}

QString TestProgramFolder::path() const
{
    return m_dir->path();
}

QString TestProgramFolder::file(const QString& relative) const
{
    return m_dir->path() + QLatin1Char('/') + relative;
}

void TestProgramFolder::writeFile(const QString& relative, const QByteArray& contents) const
{
    const QString p = file(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write(contents);
}

void TestProgramFolder::reload()
{
    fnLoadPreferences();
}

void TestProgramFolder::installResources() const
{
    const QString src = qEnvironmentVariable("T4_SOURCE_DIR") + QStringLiteral("/resources");
    for (const QString& sub : {QStringLiteral("REPORTS"), QStringLiteral("HELP")}) {
        QDirIterator it(src + QLatin1Char('/') + sub, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            // Keeps the subfolder in the relative path: with src "/s/resources",
            // "/s/resources/HELP/a" gives "HELP/a".
            const QString rel = from.mid(src.size() + 1);
            QDir().mkpath(QFileInfo(file(rel)).absolutePath());
            // QFile::copy does not overwrite, so a file the test already wrote there stays.
            QFile::copy(from, file(rel));
        }
    }
}
