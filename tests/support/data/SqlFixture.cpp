/*
 * Loads an SQL text fixture into a database file by feeding it to the sqlite3 shell's standard
 * input; the failure is carried as a text that stays empty on success.
 */
#include "SqlFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

QString sqlFixturePath(const QString& name)
{
    return qEnvironmentVariable("T4_SOURCE_DIR") + QStringLiteral("/tests/fixtures/") + name;
}

bool loadSqlFixture(const QString& name, const QString& path, QString* error)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    QString problem;
    if (shell.isEmpty()) {
        problem = QStringLiteral("sqlite3 is not installed");
    } else {
        QProcess p;
        p.setStandardInputFile(sqlFixturePath(name));
        p.start(shell, {QStringLiteral("-bail"), path});
        if (!p.waitForFinished(30000)) p.kill();
        const QByteArray err = p.readAllStandardError();
        // Output on standard error counts as failure even with exit code 0; -bail stops the shell
        // at the first failing statement.
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !err.isEmpty())
            problem = QStringLiteral("%1: %2").arg(name, QString::fromLocal8Bit(err));
    }
    if (error) *error = problem;
    return problem.isEmpty();
}
