// The municipalities and foreign states that every new archive holds in tblCodiciComuni, read from the
// table compiled into the program.
#pragma once

#include <QSqlDatabase>
#include <QString>

// The compiled-in table.
inline const QString kMunicipalityFile = QStringLiteral(":/data/codici_comuni.csv");

// Inserts every data row of the CSV file at path into tblCodiciComuni of db, keys 1, 2, ... in file
// order, every column as text (an empty field is stored as Null). Runs inside the caller's unit of
// work; false with *error set when the file cannot be read, is not the table's layout, or a row fails.
bool fnLoadMunicipalities(QSqlDatabase& db, const QString& path = kMunicipalityFile,
                          QString* error = nullptr);
