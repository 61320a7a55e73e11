// The record finder: its settings and its result.
//
// A caller fills a `Visualite` with the rows it holds (`Origen`, a recordset
// whose first column is the key), the key column, the search column and a
// title, and calls Visualizar: the finder window opens modally and the result
// is a new recordset holding the rows of `Origen` with the accepted key,
// positioned on the first; when the user cancels it is an open, empty
// recordset with the one text column `Cancelo`. Each use makes its own
// Visualite.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>

class Visualite {
 public:
  db::Recordset Visualizar();

  QString Titulo;           // the caption reads "Buscando " and this
  QString ClavedeBusqueda;  // the search and sort column
  QString ClavePrincipal;   // the key column
  db::Recordset Origen;     // the caller's rows
  bool Filtrar = false;     // the filter box starts ticked
  bool Incremental = true;  // the incremental box starts ticked
};
