// The reload of the tax agency's four code tables from the update database
// "ACT001.MDB" of the program folder, opened as an outside file (read-only,
// its statements bounded: db::Conexion, "Externo"); only its ordinary
// tables are read. The caller's transaction holds the four tables and the
// Version the reload reaches: a failure half-way leaves every table as it
// was, and the message says why.
#include "Actualizacion.h"
#include "Entorno.h"
#include "Library.h"
#include "SvrDatos.h"
#include "Transaccion.h"
#include "platform/archivos/Archivos.h"
#include "platform/db/Ado.h"
#include "platform/mensajes/Mensajes.h"

#include <QDir>

namespace actualizacion {
namespace {

struct TablaAFIP {
  const char *nombre;
  int columnas;  // columns copied by position; 0: all of the source's
};
constexpr TablaAFIP kTablas[] = {
    {"AF_Actividades", 0},
    {"AF_ModalidaddeContratacion", 0},
    {"AF_Zonas_Geograficas", 5},
    {"AF_LocalidadesGeograficas", 0},
};

// Older files declared the keys of zones and localities SHORT. Emptied, the
// table takes the key's shipped declaration: LONG for localities, TEXT(2)
// for zones (their codes carry letters, "A0").
struct ClaveAFIP {
  const char *tabla;
  const char *columna;
  const char *declaracion;
};
constexpr ClaveAFIP kClaves[] = {
    {"AF_Zonas_Geograficas", "idZonasGeograficas", "idZonasGeograficas TEXT(2) COLLATE NOCASE"},
    {"AF_LocalidadesGeograficas", "idLocalidadesGeograficas", "idLocalidadesGeograficas LONG"},
};

QString CadenaActualizacion(const QString &archivo) {
  return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + QDir::toNativeSeparators(archivo) +
         ";Mode=Read;Externo=Si;Jet OLEDB:Database Password=" + gEntorno().ClaveUsuarioBaseDatos;
}

void CopiarTabla(SvrDatos &origen, const TablaAFIP &t) {
  SvrDatos &svr = gSvrDatos();
  const QString tabla = QString::fromLatin1(t.nombre);
  origen.Conectar();
  if (!origen.Conexion().TablaReal(tabla))
    throw db::DbError("Al archivo de actualización '" + origen.Conexion().Archivo() + "' le falta la tabla \"" +
                      tabla + "\".");
  db::Recordset fuente = origen.ObtenerRecordset("SELECT * FROM " + tabla, false, db::adCmdText);
  svr.Ejecutar("DELETE FROM " + tabla, db::adCmdText);
  for (const ClaveAFIP &k : kClaves)
    if (tabla == QLatin1String(k.tabla))
      RedeclararColumna(svr, tabla, k.columna, [&k](const QString &) { return QString::fromLatin1(k.declaracion); });
  db::Recordset destino = svr.ObtenerRecordset("SELECT * FROM " + tabla, false, db::adCmdText);
  int n = fuente.FieldCount();
  if (t.columnas > 0) n = qMin(n, t.columnas);
  if (n > destino.FieldCount())
    throw db::DbError("La tabla " + tabla + " del archivo de actualización tiene más columnas.");
  if (fuente.RecordCount() > 0) fuente.MoveFirst();
  for (; !fuente.Eof(); fuente.MoveNext()) {
    destino.AddNew();
    for (int i = 0; i < n; ++i) destino.SetValue(i, fuente.Value(i));
    destino.Update();
  }
  svr.ReconectarRs(destino);
  destino.UpdateBatch();
  svr.DesconectarRs(destino);
}

}  // namespace

bool ImportarTablasAFIP() {
  const QString archivo = archivos::ExistenteSinMayusculas(gEntorno().path, kArchivoActualizacion);
  if (archivo.isEmpty() || !ExisteArchivo(archivo)) {
    ui::MsgBox(kMsgNoExisteAct);
    return false;
  }
  SvrDatos origen;
  origen.cConexion = CadenaActualizacion(archivo);
  try {
    Transaccion t(gSvrDatos());
    for (const TablaAFIP &tabla : kTablas) CopiarTabla(origen, tabla);
    t.Confirmar();
  } catch (const db::DbError &e) {
    origen.Desconectar();
    ui::MsgBox(QString::fromUtf8(kMsgNoEsPosible) + "\n\n" + e.Description, ui::vbCritical);
    return false;
  }
  origen.Desconectar();
  return true;
}

}  // namespace actualizacion
