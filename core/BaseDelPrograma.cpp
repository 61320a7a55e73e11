/*
 * Decides whether a file is this program's database, and finds the code the file carries beyond
 * the shipped schema. EsquemaEsperado derives the tables expected at a stored step by removing
 * from the shipped schema the columns that later steps add. Motivo checks an open file against
 * that list, and ComprobarBaseDelPrograma turns any reason into a thrown db::DbError. The
 * read-only checks open the file through CadenaLectura. ObjetosAjenos compares every non-table
 * schema row with the generated shipped objects; the restore message names the foreign ones and
 * QuitarObjetosAjenos drops them in one transaction.
 */
#include "core/BaseDelPrograma.h"

#include "core/Transaccion.h"
#include "core/generado/ObjetosEntregados.h"
#include "platform/db/Ado.h"
#include "platform/db/Conexion.h"
#include "platform/db/PorFilas.h"
#include "platform/valores/Numeros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace basedatos {

namespace {

// The shipped database's tables and columns, in the order of the schema.
QList<TablaEsperada> EsquemaEntregado() {
  // Splits the column text on single spaces, so each list must separate its names by exactly one
  // space.
  auto t = [](const char *nombre, const char *columnas) {
    return TablaEsperada{QString::fromLatin1(nombre), QString::fromLatin1(columnas).split(' ')};
  };
  return {
      t("SysConsultas", "Nombre Parametros Sql"),
      t("Parametros", "Version versionAFIP versionSistema"),
      t("Empresa",
        "idEmpresa Nombre Domicilio Localidad CodPostal Telefonos idART NroKOLT NroZUR NroVortan "
        "ExportaAFIP PagaAsignaciones Contacto Email EmailNoticias Web"),
      t("DeclaracionesJuradas",
        "CUIT Periodo Secuencia FechaPresentacion CantidaddeFamiliares PersonalMJ PersonalJC "
        "PersonalOS PersonalZUR PersonalMonotributo RemuImponible RemuImponibleOS RemuImponibleZUR "
        "RemuImponible1273 AporteOS_Personales AporteOS_Contribuciones Aporte1273 AporteArt57 "
        "AporteArt58 AporteArt55 ControlImportacionAFIP AporteEspecial vTDJ"),
      t("Empleados",
        "CUIT Periodo Secuencia CUIL idTipoDocumento NroDocumento Nombre Sexo idEstadoCivil "
        "FechaNacimiento idNacionalidad Calle NroPuerta Piso Depto Localidad CodigoPostal Telefono "
        "FechaAlta FechaBaja idMotivoBaja CantidadHoras Sindicato idSituacionRevistaSSS Monotributo "
        "Incapacitado Conyuge CantidaddeHijos CodigodeSituacion CodigodeCondicion CodigodeActividad "
        "CodigodeModalidad CodigodeObraSocial CantidaddeAdherentes RemuneracionTotal "
        "RemuneracionImponible4 AporteAdicionaldeOS RemuneracionImponible5 ImpArt57 ImpArt58 "
        "ImpArt55 Imp1273 ImpApOS ImpCOS ImpAdicOS ControlImportacionAFIP AF_TipoEmpresa "
        "AF_CodigodeSiniestrado AF_ProvinciaLocalidad AF_CodigodeZona AF_Regimen "
        "AF_MarcaConvencionado AF_Situacion1 AF_Dia1 AF_Situacion2 AF_Dia2 AF_Situacion3 AF_Dia3 "
        "AF_SueldoAdic AF_SAC AF_HsExtra AF_ZonaD AF_Vacaciones AF_DiasTrabajados "
        "AF_RemuneracionImponibleAportes AF_RemuneracionImponibleContribuciones "
        "AF_Remuneracionimponible3 AF_AsignacionesFamiliaresPagadas "
        "AF_PorcentajedeAporteAdicionalSS AF_ImporteAporteVoluntario AF_ImporteExcedentesAportesSS "
        "AF_ImporteExcedentesAportesOS AF_ImporteAdicionalOS AF_MarcaCorrespondeReduccion "
        "AF_CapitalRecomposicionLRT AumentoSalario AF_TipoOperacion Remuneracionimponible6 "
        "AF_Adicionales AF_Premios AF_Rem788_05 AF_Remuneracion7 AF_CantidadHorasExtras "
        "RemuneracionZUR AF_ConceptoNoRemunerativo AF_Maternidad AF_RetificaRemuneracion "
        "AF_Remuneracion9 AF_RemumeracionTareaDiferencial AF_HorasTrabajadas"),
      t("Familiares",
        "idFamiliar CUILTitular idTipoDocumento NroDocumento Nombre idParentesco FechaNacimiento "
        "Sexo idNacionalidad idEstadoCivil FechaAlta"),
      t("Pagos",
        "idPago idTipoPago Cuit Periodo Secuencia FechapagoAnterior Dias NroActa1 FechaACTA Deuda "
        "Capital Interes Fecha"),
      t("AF_Condicion", "idCondicion Desde Hasta Descripcion"),
      t("AF_ObrasSociales", "idObraSocial Desde Hasta Descripcion"),
      t("AF_SituaciondeRevista", "CodigodeSituacion Desde Hasta Descripcion"),
      t("AF_Regimen", "CodRegimen Desde Hasta Descripcion"),
      t("AF_Siniestrados", "CodigodeSiniestrado Desde Hasta Descripcion"),
      t("AF_TiposEmpleador", "CodTipoEmpleador Desde Hasta Descripcion"),
      t("PM_TipoDocumento", "idTipoDocumento Nombre"),
      t("PM_EstadoCivil", "idEstadoCivil Nombre"),
      t("PM_Nacionalidad", "idNacionalidad Nombre"),
      t("PM_Parentesco", "idParentesco Nombre"),
      t("PM_MotivoBaja", "idMotivoBaja Nombre"),
      t("PM_ART", "idART Nombre"),
      t("AF_Actividades", "idActividad Desde Hasta Descripcion"),
      t("AF_ModalidaddeContratacion", "idModalidaddeContratacion Desde Hasta Descripcion"),
      t("AF_Zonas_Geograficas", "idZonasGeograficas Desde Hasta Descripcion PorcentajeReduccion"),
      t("AF_LocalidadesGeograficas",
        "idLocalidadesGeograficas Desde Hasta ProvinciaLocalidad CodigodeZona"),
  };
}

// The file opened read-only through the data layer: nothing is written
// into it, not even a journal.
QString CadenaLectura(const QString &archivo) {
  // Single quotes in the path are doubled, so the path stays one quoted value in the connection
  // string.
  return "Data Source='" + QString(archivo).replace('\'', "''") + "';Mode=Read";
}

// Lower-cases each name so that table and column lookups ignore letter case.
QSet<QString> EnMinusculas(const QStringList &l) {
  QSet<QString> s;
  for (const QString &x : l) s.insert(x.toLower());
  return s;
}

// Why the open file is not the program's database, or an empty text.
QString Motivo(db::Conexion &cx) {
  QSet<QString> hay;
  try {
    // A file the engine cannot read as a database makes this first query throw, and its
    // description goes into the reason.
    hay = EnMinusculas(cx.Textos("SELECT name FROM sqlite_master WHERE type = 'table'"));
  } catch (const db::DbError &e) {
    return "no es una base de datos o está dañado (" + e.Description + ")";
  }
  if (!hay.contains("parametros")) return "no tiene la tabla Parametros";
  QStringList paso;
  // A Version column that cannot be read leaves the list empty, which gives the same reason as a
  // table without rows.
  try {
    paso = cx.Textos("SELECT Version FROM Parametros");
  } catch (const db::DbError &) {
  }
  if (paso.isEmpty()) return "la tabla Parametros no tiene su fila";
  // Only the first row's Version counts, with blanks trimmed. A value that is no known step is
  // checked against the oldest schema.
  for (const TablaEsperada &t : EsquemaEsperado(paso.first().trimmed())) {
    if (!hay.contains(t.nombre.toLower())) return "no tiene la tabla " + t.nombre;
    QSet<QString> cols;
    try {
      // ?1 binds the table name, so the name is never spliced into the statement text.
      cols = EnMinusculas(cx.Textos("SELECT name FROM pragma_table_info(?1)", {t.nombre}));
    } catch (const db::DbError &) {
      return "no se puede leer la tabla " + t.nombre;
    }
    for (const QString &c : t.columnas)
      if (!cols.contains(c.toLower())) return "a la tabla " + t.nombre + " le falta la columna " + c;
  }
  // Empty means every expected table and column was found. Extra tables and columns never produce
  // a reason.
  return QString();
}

// An object's kind as messages name it, with its article.
QString TipoObjeto(const QString &tipo) {
  if (tipo == "trigger") return "el disparador";
  if (tipo == "view") return "la vista";
  if (tipo == "index") return "el índice";
  // Any type other than these three gets the generic noun.
  return "el objeto";
}

// An object's name as a statement names it: quoted, its quotes doubled.
QString Citado(const QString &nombre) { return '"' + QString(nombre).replace('"', "\"\"") + '"'; }

}  // namespace

// The first word of each definition is the column name. EsquemaEsperado removes columns by that
// word with an exact comparison, so it must be spelled exactly as in EsquemaEntregado.
const std::vector<ColumnaPaso> &ColumnasDePasos() {
  static const std::vector<ColumnaPaso> columnas = {
      {"010003", "Parametros", "versionSistema TEXT(12) COLLATE NOCASE"},
      {"010003", "Empleados", "AumentoSalario DOUBLE"},
      {"010003", "DeclaracionesJuradas", "AporteEspecial DOUBLE"},
      {"010004", "Empleados", "AF_TipoOperacion SHORT"},
      {"010004", "Empleados", "Remuneracionimponible6 DOUBLE"},
      {"010005", "Empleados", "AF_Adicionales DOUBLE"},
      {"010005", "Empleados", "AF_Premios DOUBLE"},
      {"010005", "Empleados", "AF_Rem788_05 DOUBLE"},
      {"010005", "Empleados", "AF_Remuneracion7 DOUBLE"},
      {"010005", "Empleados", "AF_CantidadHorasExtras LONG"},
      {"010007", "DeclaracionesJuradas", "vTDJ TEXT(12) COLLATE NOCASE"},
      {"010008", "Empleados", "RemuneracionZUR DOUBLE"},
      {"010009", "Empleados", "AF_ConceptoNoRemunerativo DOUBLE"},
      {"010009", "Empleados", "AF_Maternidad DOUBLE"},
      {"010009", "Empleados", "AF_RetificaRemuneracion DOUBLE"},
      {"010010", "Empleados", "AF_Remuneracion9 DOUBLE"},
      {"010010", "Empleados", "AF_RemumeracionTareaDiferencial DOUBLE"},
      {"010010", "Empleados", "AF_HorasTrabajadas SHORT"},
  };
  return columnas;
}

QList<TablaEsperada> EsquemaEsperado(const QString &paso) {
  // The steps that exist. "010006" is absent, so, like any unknown value, it falls back to
  // "010001".
  static const QStringList pasos = {"010001", "010002", "010003", "010004", "010005",
                                    "010007", "010008", "010009", "010010"};
  const QString p = pasos.contains(paso) ? paso : QStringLiteral("010001");
  QList<TablaEsperada> esquema = EsquemaEntregado();
  for (TablaEsperada &t : esquema) {
    // Steps compare as text, which orders them correctly because they are all six digits. Example:
    // for p = "010005", the "010007" row removes vTDJ from DeclaracionesJuradas, while the
    // "010005" rows stay because they are not greater.
    for (const ColumnaPaso &c : ColumnasDePasos())
      if (QLatin1String(c.version) > p && t.nombre == QLatin1String(c.tabla))
        t.columnas.removeAll(QString::fromLatin1(c.definicion).section(' ', 0, 0));
    // Step "010004" gives Pagos its Fecha outside ColumnasDePasos, so Fecha is removed here for
    // the earlier steps.
    if (t.nombre == "Pagos" && p < "010004") t.columnas.removeAll("Fecha");
  }
  // Pagos exists only from step "010003" on, so for "010001" and "010002" it leaves the list.
  if (p < "010003") esquema.removeIf([](const TablaEsperada &t) { return t.nombre == "Pagos"; });
  return esquema;
}

bool PasoPosterior(const QString &version) {
  const QString v = version.trimmed();
  if (v.size() != 6) return false;
  for (const QChar c : v)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  // Both sides are compared as numbers: "010011" gives 10011 against 10010, so it is newer.
  return numeros::EnteroOCero(v) > numeros::EnteroOCero(QString::fromLatin1(kPasoEntregado));
}

QString MensajeMasNueva(const QString &sujeto, const QString &version, int pasosPropios, int pasosConocidos) {
  // A newer stored step, or more own steps than this program knows, produces the message. A step
  // that is not newer, with equal or fewer own steps, gives an empty text.
  if (!PasoPosterior(version) && pasosPropios <= pasosConocidos) return QString();
  // The stored text as it is, cut short: it comes from the file.
  QString v = version.trimmed();
  // Example: a stored 20-character text shows its first 12 characters followed by an ellipsis.
  if (v.size() > 12) v = v.left(12) + "…";
  return QString(
             "%1 fue actualizada por una versión más reciente del sistema (la base está en la versión "
             "\"%2\", actualización %3; esta versión del sistema conoce hasta la versión \"%4\", "
             "actualización %5). Instale la versión más reciente del sistema para trabajar con ella.")
      .arg(sujeto, v, QString::number(pasosPropios), QString::fromLatin1(kPasoEntregado),
           QString::number(pasosConocidos));
}

QString MasNuevaQueElPrograma(const QString &archivo, const QString &sujeto) {
  // A missing path or a directory answers empty without opening anything.
  if (!QFileInfo(archivo).isFile()) return QString();
  QStringList version, cuenta;
  try {
    db::Conexion cx;
    cx.Open(CadenaLectura(archivo));
    version = cx.Textos("SELECT Version FROM Parametros");
    // user_version holds the own-step count. A failure to open the file or to read either value
    // answers empty and leaves the explanation to ComprobarBaseDelPrograma.
    cuenta = cx.Textos("PRAGMA user_version");
  } catch (const db::DbError &) {
    return QString();
  }
  if (version.isEmpty() || cuenta.isEmpty()) return QString();
  // The known own-step count is the default, kPasosPropiosEntregados.
  return MensajeMasNueva(sujeto, version.first(), numeros::EnteroOCero(cuenta.first()));
}

const QList<ObjetoEsquema> &ObjetosEntregados() {
  // Built once, on the first call, from the generated table; later calls return the same list.
  static const QList<ObjetoEsquema> objetos = [] {
    QList<ObjetoEsquema> l;
    for (const ObjetoEntregado &o : kObjetosEntregados)
      l.append({QString::fromUtf8(o.tipo), QString::fromUtf8(o.nombre), QString::fromUtf8(o.sql)});
    return l;
  }();
  return objetos;
}

QString SqlEntregado(const QString &tipo, const QString &nombre) {
  // A linear search in which type and name compare with exact case.
  for (const ObjetoEsquema &o : ObjetosEntregados())
    if (o.tipo == tipo && o.nombre == nombre) return o.sql;
  return QString();
}

QList<ObjetoEsquema> ObjetosAjenos(db::Conexion &cx) {
  QList<ObjetoEsquema> ajenos;
  // The engine makes an object of every row with SQL, whatever the row's
  // type says in letter case, and takes a value stored as bytes for its text:
  // so are these read. A row without SQL (or an empty one) makes nothing.
  db::LecturaPorFilas l(cx,
                        "SELECT lower(CAST(type AS TEXT)), CAST(name AS TEXT), CAST(sql AS TEXT) FROM sqlite_master "
                        "WHERE lower(CAST(type AS TEXT)) <> 'table' AND sql IS NOT NULL AND CAST(sql AS TEXT) <> '' "
                        "ORDER BY rowid");
  while (l.Siguiente()) {
    const ObjetoEsquema o{l.Fila().Value(0).toString(), l.Fila().Value(1).toString(), l.Fila().Value(2).toString()};
    // An object counts as shipped only when its type, name and SQL all match one shipped entry, so
    // a shipped name with changed SQL is foreign.
    if (!ObjetosEntregados().contains(o)) ajenos.append(o);
  }
  return ajenos;
}

QString NombrarObjetos(const QList<ObjetoEsquema> &objetos) {
  constexpr qsizetype kNombrados = 5;
  QStringList partes;
  for (const ObjetoEsquema &o : objetos.mid(0, kNombrados)) {
    // The name comes from the file: cut short, no control characters.
    QString n = o.nombre.left(60);
    // Control characters such as line breaks become '?', so a name cannot break the message's
    // layout.
    for (QChar &c : n)
      if (c.category() == QChar::Other_Control) c = '?';
    if (o.nombre.size() > 60) n += "…";
    partes << TipoObjeto(o.tipo) + " \"" + n + "\"";
  }
  QString texto = partes.join(", ");
  // Example: eight objects name the first five and end with " y 3 más".
  if (objetos.size() > kNombrados) texto += QString(" y %1 más").arg(objetos.size() - kNombrados);
  return texto;
}

QString MensajeObjetosAjenos(const QString &archivo, const QString &sujeto) {
  if (!QFileInfo(archivo).isFile()) return QString();
  QList<ObjetoEsquema> ajenos;
  try {
    db::Conexion cx;
    cx.Open(CadenaLectura(archivo));
    ajenos = ObjetosAjenos(cx);
  } catch (const db::DbError &e) {
    // What cannot be read cannot be trusted.
    return sujeto + " no se pudo comprobar (" + e.Description +
           "): no se restauró nada. Elija un resguardo hecho por este programa.";
  }
  // Empty only when the schema was read and every object in it other than a table is a shipped
  // one.
  if (ajenos.isEmpty()) return QString();
  return sujeto + " tiene código que no es de este programa (" + NombrarObjetos(ajenos) +
         "), que se ejecutaría al usarla: no se restauró nada. Elija un resguardo hecho por este programa.";
}

QList<ObjetoEsquema> QuitarObjetosAjenos(db::Conexion &cx) {
  const QList<ObjetoEsquema> ajenos = ObjetosAjenos(cx);
  // No transaction is opened when nothing is foreign.
  if (ajenos.isEmpty()) return ajenos;
  static const QHash<QString, QString> sentencia = {
      {"trigger", "DROP TRIGGER IF EXISTS "}, {"view", "DROP VIEW IF EXISTS "}, {"index", "DROP INDEX IF EXISTS "}};
  // Confirmar is reached only after every drop has succeeded; a throwing drop leaves the
  // transaction unconfirmed.
  Transaccion t(cx);
  // Citado quotes each name, so names with spaces or quotes still refer to the right object.
  for (const ObjetoEsquema &o : ajenos) cx.Execute(sentencia.value(o.tipo) + Citado(o.nombre));
  t.Confirmar();
  return ajenos;
}

QString MensajeObjetosQuitados(const QString &archivo, const QList<ObjetoEsquema> &quitados) {
  return "La base de datos " + QDir::toNativeSeparators(archivo) +
         " tenía código que no es de este programa y se quitó sin ejecutarlo (" + NombrarObjetos(quitados) +
         "). Si otro programa lo agregó, ese programa puede no funcionar como antes con esta base.";
}

void ComprobarBaseDelPrograma(const QString &archivo) {
  QString m;
  const QFileInfo fi(archivo);
  // Reasons are checked cheapest first: a missing path, then an empty file, which has no schema to
  // read, then opening the file, then its schema.
  if (!fi.isFile()) {
    m = "no existe";
  } else if (fi.size() == 0) {
    m = "está vacío";
  } else {
    db::Conexion cx;
    try {
      cx.Open(CadenaLectura(archivo));
    } catch (const db::DbError &e) {
      m = "no se puede abrir (" + e.Description + ")";
    }
    // Motivo runs only when the open succeeded, because m is still empty only in that case.
    if (m.isEmpty()) m = Motivo(cx);
  }
  if (!m.isEmpty())
    throw db::DbError("El archivo " + QDir::toNativeSeparators(archivo) +
                      " no es una base de datos de este programa (" + m + ").");
}

// Any db::DbError from the check, whatever its reason, becomes false.
bool EsBaseDelPrograma(const QString &archivo) {
  try {
    ComprobarBaseDelPrograma(archivo);
    return true;
  } catch (const db::DbError &) {
    return false;
  }
}

}  // namespace basedatos
