/*
 * Resolves a typed code against a lookup recordset. A direct match on a clone returns at once.
 * Anything else opens the record finder and takes the key and description of the first row it
 * returns.
 */
#include "BuscarCodigo.h"

#include "Visualite.h"
#include "platform/valores/Numeros.h"

using namespace db;

CodigoBuscado BuscarCodigo(const QString &codigo, Recordset tabla, const QString &campoClave,
                           const QString &campoDescripcion, const QString &titulo,
                           bool claveEsTexto) {
  CodigoBuscado resultado{Null(), Null()};
  if (tabla.State() == adStateOpen && tabla.RecordCount() > 0) {
    // The search runs on a clone, so the caller's recordset does not move off its row.
    Recordset busqueda = tabla.Clone();
    bool buscar = true;
    QVariant valor = codigo;
    if (!claveEsTexto) {
      double n = 0;
      // A code that does not parse as a number skips the search and goes straight to the finder.
      buscar = numeros::LeerNumeroPunto(codigo, &n);
      valor = n;
    }
    if (buscar) {
      busqueda.MoveFirst();
      if (busqueda.Find(Condicion{campoClave, "=", valor})) {
        resultado[0] = codigo;
        resultado[1] = busqueda.Value(campoDescripcion);
        return resultado;
      }
    }
  }
  Visualite buscador;
  buscador.Origen = tabla;
  buscador.ClavePrincipal = campoClave;
  buscador.ClavedeBusqueda = campoDescripcion;
  buscador.Titulo = titulo;
  Recordset elegido = buscador.Visualizar();
  if (elegido.RecordCount() > 0 && elegido.FieldIndex(campoClave) >= 0) {
    elegido.MoveFirst();
    resultado[0] = elegido.Value(campoClave);
    resultado[1] = elegido.Value(campoDescripcion);
  }
  return resultado;
}
