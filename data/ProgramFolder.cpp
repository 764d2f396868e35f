/*
 * Works out the base folder anew on each call, with the current directory as last resort before a
 * QCoreApplication exists, and builds cleaned paths under it.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

QString programFolder()
{
    const QString home = qEnvironmentVariable("TAVENDO4_HOME");
    if (!home.isEmpty()) return QDir::cleanPath(QDir(home).absolutePath());
    if (QCoreApplication::instance()) return QDir::cleanPath(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(QDir::currentPath());
}

QString programPath(const QString& relative)
{
    return QDir::cleanPath(programFolder() + QLatin1Char('/') + relative);
}
