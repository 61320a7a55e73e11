/*
 * Reads a declaration exchange file in one pass. It first checks that the file's first bytes mark
 * it as SQLite, then opens it through db::Conexion and walks Tablas() in order, making sure each
 * table and each required column is present. The one-row tables keep their first row as
 * recordsets; of the two row tables only the full column list and the row count are kept. After
 * the connection is closed, the recordsets are moved to their first row, zurDelArchivo is set from
 * the employee table's column count, and ControlarCompleto refuses an incomplete source. The rows
 * themselves are read later, through AbrirOrigen with LeerTitulares or LeerFamiliares, using the
 * same column lists that were checked here.
 */
#include "imports/OrigenDJS.h"

#include "platform/db/Ado.h"
#include "platform/db/Conexion.h"
#include "platform/db/PorFilas.h"
#include "platform/valores/Periodo.h"

#include <QFile>

namespace importaciones {

namespace {

// Thrown outside the try in LeerOrigenDJS, so it reaches the user as it stands, without the
// file-name prefix.
const char *const kMsgJet =
    "El archivo es una base de datos Jet: este programa no puede leerla en esta plataforma.";

// The tables, in the order they are read, and the columns each must have:
// the one-row tables into recordsets, the others described for reading
// row by row.
struct TablaOrigen {
  const char *nombre;
  // Set only for the one-row tables; null when the table is read row by row.
  db::Recordset OrigenDJS::*destino;
  // Each entry of Tablas() sets exactly one of destino and porFilas. LeerTablas dereferences
  // porFilas whenever destino is null.
  TablaOrigenDJS OrigenDJS::*porFilas;
  QStringList exigidas;
};

// The order decides which missing table or column is reported when several are missing.
QList<TablaOrigen> Tablas() {
  return {
      {"Empresa", &OrigenDJS::rsOrigenEmpresa, nullptr, ColumnasEmpresa()},
      {"EmpleadosDJ", nullptr, &OrigenDJS::rsOrigenTitulares, ColumnasTitular()},
      {"FamiliaresDJ", nullptr, &OrigenDJS::rsOrigenFamiliares, ColumnasFamiliar()},
      {"Parametros", &OrigenDJS::rsOrigenParametros, nullptr, {"Version"}},
      {"DeclaracionesJuradas", &OrigenDJS::rsOrigenDeclaraciones, nullptr, {"Periodo", "Secuencia"}},
  };
}

db::Recordset Leer(db::Conexion &cx, const QString &sql) {
  db::Comando c;
  c.ActiveConnection = &cx;
  c.CommandText = sql;
  return c.Open();
}

// Quotes a name as an SQL identifier and doubles any embedded double quote: Nombre becomes
// "Nombre" and a"b becomes "a""b".
QString Id(const QString &nombre) { return '"' + QString(nombre).replace('"', "\"\"") + '"'; }

// The rows of `tabla` read one at a time: the columns given, by name.
std::unique_ptr<db::LecturaPorFilas> LeerPorFilas(db::Conexion &cx, const char *tabla, const QStringList &columnas) {
  QStringList ids;
  for (const QString &c : columnas) ids << Id(c);
  // For FamiliaresDJ this gives SELECT "CUILTitular", "idTipoDocumento", … FROM FamiliaresDJ.
  return std::make_unique<db::LecturaPorFilas>(cx, QString("SELECT %1 FROM %2").arg(ids.join(", "), tabla));
}

// A part the import needs is missing from the file: its message is the
// user's as it stands, never taken for a failure to read the file.
class Incompleto : public db::DbError {
 public:
  using db::DbError::DbError;
};

// What the first bytes say: nothing when the file is SQLite; otherwise it
// throws the message naming `elegido`.
void ReconocerCabecera(const QString &archivo, const QString &elegido) {
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly)) throw db::DbError(QString("No se puede leer el archivo \"%1\".").arg(elegido));
  // A file shorter than 32 bytes gives a shorter header, which simply matches neither signature
  // below.
  const QByteArray cabecera = f.read(32);
  if (cabecera.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return;
  // The 15 bytes from offset 4 are compared with the two signature texts of a Jet or ACE file.
  const QByteArray jet = cabecera.mid(4, 15);
  if (jet == "Standard Jet DB" || jet == "Standard ACE DB") throw db::DbError(QString::fromUtf8(kMsgJet));
  throw db::DbError(QString("El archivo \"%1\" no es un archivo de declaración jurada: elija el archivo \".DJZ\" "
                            "o \".DJS\" que grabó \"Generar DJ\".")
                        .arg(elegido));
}

void LeerTablas(db::Conexion &cx, OrigenDJS *origen) {
  for (const TablaOrigen &t : Tablas()) {
    if (!cx.TablaReal(QString::fromLatin1(t.nombre)))
      throw Incompleto(QString("Al archivo de declaración jurada le falta la tabla \"%1\".").arg(t.nombre));
    // A table read row by row is described here by a read of no rows; of a
    // one-row table only the first row is read.
    const db::Recordset rs =
        Leer(cx, QString("SELECT * FROM %1 %2").arg(t.nombre, t.porFilas ? "WHERE 0 = 1" : "LIMIT 1"));
    for (const QString &col : t.exigidas)
      if (rs.FieldIndex(col) < 0)
        throw Incompleto(QString("Al archivo de declaración jurada le falta la columna \"%1\" de la tabla \"%2\".")
                             .arg(col, t.nombre));
    if (t.destino) {
      origen->*t.destino = rs;
      continue;
    }
    // A row table records every column the file has, not just the required ones. That full count
    // is what kColumnasConZUR is compared with.
    TablaOrigenDJS &p = origen->*t.porFilas;
    p.nombre = t.nombre;
    for (int i = 0; i < rs.FieldCount(); ++i) p.columnas << rs.FieldDef(i).Name;
    // The count is taken now, at read time, and is what RecordCount() reports later.
    db::Recordset cuenta = Leer(cx, QString("SELECT COUNT(*) FROM %1").arg(t.nombre));
    p.filas = long(cuenta.Value(0).toLongLong());
  }
}

// A source without its company or declaration row, or with a period that
// is not one, is not imported.
void ControlarCompleto(const OrigenDJS &o) {
  // A company row whose idEmpresa is empty or all blanks counts as missing.
  if (o.rsOrigenEmpresa.RecordCount() == 0 || o.Cuit().trimmed().isEmpty())
    throw db::DbError("El archivo de declaración jurada no tiene los datos de la empresa.");
  if (o.rsOrigenDeclaraciones.RecordCount() == 0)
    throw db::DbError("El archivo de declaración jurada no tiene la fila de la declaración.");
  if (!valores::Periodo::Leer(o.Periodo()))
    throw db::DbError(QString("El período \"%1\" del archivo de declaración jurada no es válido.").arg(o.Periodo()));
}

QString Texto(const db::Recordset &rs, const char *campo) {
  // Empty when the recordset is not open or has no current row (for example, a table with no
  // rows). A value that db::SinValor flags also gives empty.
  if (rs.State() != db::adStateOpen || rs.Bof() || rs.Eof()) return QString();
  const QVariant v = rs.Value(QString::fromLatin1(campo));
  return db::SinValor(v) ? QString() : v.toString();
}

}  // namespace

// Built once on first call and returned by reference. The same list serves for the column check in
// LeerTablas and for the import.
const QStringList &ColumnasEmpresa() {
  static const QStringList c{"idEmpresa", "Nombre",  "Domicilio", "Localidad",   "CodPostal",
                             "Telefonos", "idART",   "NroKOLT",   "NroZUR",      "NroVortan",
                             "ExportaAFIP", "PagaAsignaciones"};
  return c;
}

// RemuneracionZUR is not in this list; LeerTitulares appends it only when zurDelArchivo is set.
const QStringList &ColumnasTitular() {
  static const QStringList c{
      "CUIL",           "idTipoDocumento",   "NroDocumento",        "Nombre",
      "Sexo",           "idEstadoCivil",     "FechaNacimiento",     "idNacionalidad",
      "Calle",          "NroPuerta",         "Piso",                "Depto",
      "Localidad",      "CodigoPostal",      "Telefono",            "FechaAlta",
      "FechaBaja",      "idMotivoBaja",      "CantidadHoras",       "Sindicato",
      "idSituacionRevistaSSS", "Monotributo", "Incapacitado",       "Conyuge",
      "CantidaddeHijos", "CodigodeSituacion", "CodigodeCondicion",  "CodigodeActividad",
      "CodigodeModalidad", "CodigodeObraSocial", "CantidaddeAdherentes", "RemuneracionTotal",
      "RemuneracionImponible4", "AporteAdicionaldeOS", "RemuneracionImponible5", "AumentoSalario"};
  return c;
}

const QStringList &ColumnasFamiliar() {
  static const QStringList c{"CUILTitular", "idTipoDocumento", "NroDocumento", "idParentesco",
                             "Nombre",      "Sexo",            "IdEstadoCivil", "FechaNacimiento",
                             "idNacionalidad", "FechaAlta"};
  return c;
}

QString OrigenDJS::Cuit() const { return Texto(rsOrigenEmpresa, "idEmpresa"); }
QString OrigenDJS::NombreEmpresa() const { return Texto(rsOrigenEmpresa, "Nombre"); }
QString OrigenDJS::Periodo() const { return Texto(rsOrigenDeclaraciones, "Periodo"); }
QString OrigenDJS::Secuencia() const { return Texto(rsOrigenDeclaraciones, "Secuencia"); }
QString OrigenDJS::Version() const { return Texto(rsOrigenParametros, "Version"); }

OrigenDJS LeerOrigenDJS(const QString &archivo, const QString &elegido) {
  OrigenDJS leido;
  leido.archivo = archivo;
  leido.elegido = elegido.isEmpty() ? archivo : elegido;
  // Called outside the try, so its messages are not prefixed by the catch below.
  ReconocerCabecera(archivo, leido.elegido);
  try {
    db::Conexion cx;
    AbrirOrigen(cx, leido);
    LeerTablas(cx, &leido);
    cx.Close();
  } catch (const Incompleto &) {
    throw;
  } catch (const db::DbError &e) {
    // Any other failure to open or read is wrapped with the chosen file's name, and its error
    // Number is kept.
    throw db::DbError(
        QString("No se pudo leer el archivo de declaración jurada \"%1\": %2").arg(leido.elegido, e.Description),
        e.Number);
  }
  // Positions each non-empty one-row recordset on its first row, so Texto, and through it Cuit()
  // and Periodo(), finds a current row.
  for (db::Recordset *rs : {&leido.rsOrigenEmpresa, &leido.rsOrigenDeclaraciones, &leido.rsOrigenParametros})
    if (rs->RecordCount() > 0) rs->MoveFirst();
  // For example, an employee table of 37 columns or more sets it; the 36 required columns alone
  // leave it false.
  leido.zurDelArchivo = leido.rsOrigenTitulares.FieldCount() >= kColumnasConZUR;
  // Runs after the connection is closed, on what was read; its messages are not prefixed.
  ControlarCompleto(leido);
  return leido;
}

void AbrirOrigen(db::Conexion &cx, const OrigenDJS &origen) {
  // Quoted, so that a ";" in a folder name stays part of the path.
  auto entre = [](const QString &ruta) -> QString { return "'" + QString(ruta).replace('\'', "''") + "'"; };
  cx.Open("Data Source=" + entre(origen.archivo) + ";Mode=Read;Externo=Si;Nombre=" +
          entre(origen.elegido.isEmpty() ? origen.archivo : origen.elegido));
}

std::unique_ptr<db::LecturaPorFilas> LeerTitulares(db::Conexion &cx, const OrigenDJS &origen) {
  QStringList columnas = ColumnasTitular();
  // RemuneracionZUR is added here on the strength of the column count alone, not by its name.
  if (origen.zurDelArchivo) columnas << "RemuneracionZUR";
  return LeerPorFilas(cx, "EmpleadosDJ", columnas);
}

std::unique_ptr<db::LecturaPorFilas> LeerFamiliares(db::Conexion &cx, const OrigenDJS &origen) {
  (void)origen;
  // The same columns LeerTablas required of FamiliaresDJ.
  return LeerPorFilas(cx, "FamiliaresDJ", ColumnasFamiliar());
}

}  // namespace importaciones
