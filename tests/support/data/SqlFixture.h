// Archives of older layouts kept as SQL text in tests/fixtures/, loaded with the sqlite3 shell as a user
// would load them.
#pragma once

#include <QString>

// The path of a fixture file in the source tree.
QString sqlFixturePath(const QString& name);
// Runs the fixture's SQL into the database file at path (created when missing); false with the shell's
// output in *error on failure, or when sqlite3 is not installed.
bool loadSqlFixture(const QString& name, const QString& path, QString* error = nullptr);
