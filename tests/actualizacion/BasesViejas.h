// Databases as older builds of the program laid them: a shipped copy with
// the schema steps after the wanted one undone.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>

namespace prueba {

// Turns the database file `ruta` (a shipped copy) into one at the step
// `version` ("010001" .. "010010"), storing `guardada` as its Version (by
// default `version`; a QVariant holding nullptr stores Null). With
// `columnas010009`, a file at "010008" already has the three columns of
// "010009". The lookup names keep the engine's NOCASE collation and PRAGMA
// user_version is 0, as before the program's own steps. At "010001" the tax
// agency's tables differ from the update database's (rows missing, a
// description changed, the keys of zones and localities declared SHORT), so
// the reload shows.
void LlevarAVersion(const QString &ruta, const QString &version, const QVariant &guardada = QVariant(),
                    bool columnas010009 = false);

// Runs one statement / reads rows on a database file.
void Ejecutar(const QString &ruta, const QString &sql);
db::Recordset Leer(const QString &ruta, const QString &sql);
QVariant Valor(const QString &ruta, const QString &sql);

}  // namespace prueba
