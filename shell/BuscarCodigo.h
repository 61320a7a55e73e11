// The code lookup of the forms' field checks, through the record finder.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>
#include <array>

// The code and its description; both Null when no code was found or chosen.
using CodigoBuscado = std::array<QVariant, 2>;

// Looks a typed code up in a lookup recordset (first column the key): found,
// the code as typed and its description; not found, the record finder opens
// over the lookup (search column: the description) and the chosen row's key
// and description come back, or two Nulls when the user cancels. With
// `claveEsTexto` false the key holds numbers and the code is compared as a
// number: an empty code, or one that is no number, matches no row.
CodigoBuscado BuscarCodigo(const QString &codigo, db::Recordset tabla, const QString &campoClave,
                           const QString &campoDescripcion, const QString &titulo,
                           bool claveEsTexto);
