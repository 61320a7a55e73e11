/*
 * Builds the rows of an employee-file import for the routine that applies rows to a declaration.
 * RevisarNomina reads the file once to count its rows, take its fingerprint and find the first
 * repeated CUIL. FilasDJKOLT and FamiliaresDeArchivo then read it again, row by row, into each new
 * recordset row, and refuse the import when that second reading does not match the first. So the
 * revision must be taken before either source is asked for rows. ReglasImportacion fixes per
 * period which column takes the file's fifth remuneration and how AumentoSalario is computed.
 */
#include "FilasNomina.h"

#include "Conversiones.h"
#include "LineasArchivo.h"
#include "calculator/CalcularAportes.h"
#include "calculator/PeriodosDJ.h"
#include "core/Library.h"
#include "platform/valores/Numeros.h"
#include "platform/db/Ado.h"
#include "platform/db/Recordset.h"
#include "roster/CalculoFila.h"
#include "roster/ReglasEmpleados.h"

#include <algorithm>
#include <utility>
#include <vector>
#include <stdexcept>

namespace fondo {

namespace {

using periodosdj::VentanaDJ;

// The 39 columns of a new row, in the order they are written.
enum Col {
  cCUIT, cPeriodo, cSecuencia, cCUIL, cTipoDoc, cNroDoc, cNombre, cSexo, cEstadoCivil, cFechaNac,
  cNacionalidad, cCalle, cNroPuerta, cPiso, cDepto, cLocalidad, cCodigoPostal, cTelefono,
  cFechaAlta, cFechaBaja, cMotivoBaja, cCantidadHoras, cSindicato, cMonotributo, cIncapacitado,
  cConyuge, cHijos, cSituacion, cCondicion, cActividad, cModalidad, cObraSocial, cAdherentes,
  cRemuTotal, cImponible4, cAdicionalOS, cAumento, cImponible5, cZUR, cRevista, cColumnas
};
// Looked up by position through Col, so the names must stay in the enum's order.
constexpr const char *kColumnas[cColumnas] = {
    "CUIT", "Periodo", "Secuencia", "CUIL", "idTipoDocumento", "NroDocumento", "Nombre", "Sexo",
    "idEstadoCivil", "FechaNacimiento", "idNacionalidad", "Calle", "NroPuerta", "Piso", "Depto",
    "Localidad", "CodigoPostal", "Telefono", "FechaAlta", "FechaBaja", "idMotivoBaja",
    "CantidadHoras", "Sindicato", "Monotributo", "Incapacitado", "Conyuge", "CantidaddeHijos",
    "CodigodeSituacion", "CodigodeCondicion", "CodigodeActividad", "CodigodeModalidad",
    "CodigodeObraSocial", "CantidaddeAdherentes", "RemuneracionTotal", "RemuneracionImponible4",
    "AporteAdicionaldeOS", "AumentoSalario", "RemuneracionImponible5", "RemuneracionZUR",
    "idSituacionRevistaSSS"};

// Part of the activity text; a part past the text's end is read from an empty or shorter view.
qint32 Parte(const QString &actividad, int desde, int largo) {
  return static_cast<qint32>(numeros::Val(QStringView(actividad).mid(desde, largo)));
}

}  // namespace

ReglasImportacion::ReglasImportacion(const QString &cuit, const QString &periodo, qint16 sec, bool es007)
    : cCuit(cuit), cPeriodo(periodo), nSec(sec), es007(es007) {
  // Case A needs es007, so whenever es007 is false, casoA() is false too.
  casoA_ = es007 && periodosdj::En(VentanaDJ::ExtraordinarioPrevioDnu665, periodo);
  acuerdoEspecial_ = empleados::AcuerdoEspecial(cuit, periodo);
  marcaEspecial_ = QString::number(empleados::kMarcaEmpleadorEspecial);
  // The windows are tried in this order and the first that holds the period wins.
  if (periodosdj::En(VentanaDJ::AumentoExtraordinarioImportado, periodo))
    aumento_ = Aumento::Importado;
  else if (periodosdj::En(VentanaDJ::NominaExpediente2012, periodo))
    aumento_ = Aumento::Expediente;
  else if (periodosdj::En(VentanaDJ::AumentoCalculado, periodo))
    aumento_ = Aumento::Calculado;
}

// An exact text comparison: a padded or zero-prefixed situation field does not match the mark.
bool ReglasImportacion::Korvel(const QString &situacion) const {
  return situacion == marcaEspecial_ && acuerdoEspecial_;
}

double ReglasImportacion::AumentoSalario(const CalcularAportes &c, bool completa) const {
  // Outside case A this is 0, and case A implies es007; so a non-007 import gets 0 in the
  // Importado and Expediente periods.
  const double escrito = casoA() ? c.IO_Aumento : 0.0;
  switch (aumento_) {
    case Aumento::Importado:
      if (!es007) return escrito;
      // A written increase below 1 counts as none and is replaced by the period's extraordinary
      // amount.
      return escrito < 1 ? c.SacaImporteExtraordinario2008(cPeriodo, completa) : escrito;
    case Aumento::Expediente:
      return es007 ? c.SacaImporteExtraordinario2008(cPeriodo, completa) : escrito;
    case Aumento::Calculado:
      return c.IO_Aumento;
    case Aumento::Ninguno:
      break;
  }
  return 0;
}

RevisionNomina RevisarNomina(LectorNominaDJKOLT &lector, RevisionFamiliares *familia) {
  RevisionNomina r;
  // The family rows' target is handed over before the loop, so the same pass fills them.
  if (familia) lector.RevisarFamiliares(&familia->filas);
  // Each valid CUIL's eleven digits and its line, sorted: a CUIL repeated
  // is two neighbours, and the first repetition in file order is the
  // smallest second line of its group.
  std::vector<std::pair<quint64, int>> cuiles;
  FilaNominaDJKOLT f;
  while (lector.Siguiente(f, false)) {
    ++r.filas;
    if (!VerificarDigitoCuit(f.Cuiltitu)) continue;
    quint64 digitos = 0;
    for (QChar c : f.Cuiltitu)
      if (c != u'-') digitos = digitos * 10 + (c.unicode() - u'0');
    cuiles.emplace_back(digitos, f.linea);
  }
  r.huella = lector.Huella();
  if (familia) familia->huella = r.huella;
  // Pairs sort by CUIL and then by line, so within a group the two smallest lines come first.
  std::sort(cuiles.begin(), cuiles.end());
  for (std::size_t i = 1; i < cuiles.size(); ++i) {
    if (cuiles[i].first != cuiles[i - 1].first || (i > 1 && cuiles[i - 2].first == cuiles[i].first)) continue;
    // A repetida of 0 means nothing found yet, which relies on line numbers starting above 0.
    if (r.repetida == 0 || cuiles[i].second < r.repetida) {
      r.repetida = cuiles[i].second;
      r.anterior = cuiles[i - 1].second;
    }
  }
  return r;
}

namespace {

// The indices of `columnas` in the new row of table `tabla`; a column the
// table lacks ends the import.
template <size_t N>
QList<int> Indices(const db::Recordset &fila, const char *const (&columnas)[N], const char *tabla) {
  QList<int> indices;
  for (const char *columna : columnas) {
    // FieldIndex gives a negative index for a missing column, checked at once.
    indices.append(fila.FieldIndex(QLatin1String(columna)));
    if (indices.back() < 0)
      throw db::DbError(QStringLiteral("La tabla %1 no tiene la columna %2.")
                            .arg(QLatin1String(tabla), QLatin1String(columna)));
  }
  return indices;
}

// The next row of the second reading into `f`: what the first reading
// found, or the file changed in between.
template <class Lector, class Fila, class Revision>
bool Releer(Lector &lector, const QString &ruta, bool &abierto, long &leidas, const Revision &revision, Fila &f) {
  // Every mismatch, including a read error, is reported with the same "file changed" message.
  const auto cambiado = [] { return aplicacion::Rechazo(QString::fromUtf8(kArchivoCambiado)); };
  try {
    if (!abierto) {
      // Opened lazily on the first row asked for.
      if (!lector.Abrir(ruta)) throw cambiado();
      abierto = true;
    }
    if (lector.Siguiente(f)) {
      // Checked on each row, so a file that grew is refused without reading it to the end.
      if (++leidas > revision.filas) throw cambiado();
      return true;
    }
  } catch (const ErrorLectura &) {
    throw cambiado();
  }
  // At the end both the count and the fingerprint must equal the first reading's.
  if (leidas != revision.filas || lector.Huella() != revision.huella) throw cambiado();
  return false;
}

}  // namespace

FilasDJKOLT::FilasDJKOLT(const QString &ruta, LectorNominaDJKOLT::Formato formato, const RevisionNomina &revision,
                         const ReglasImportacion &r)
    : lector_(formato), ruta_(ruta), revision_(revision), r_(r) {}

void FilasDJKOLT::Poner(db::Recordset &fila, int c, const QVariant &v, const char *campo) {
  try {
    fila.SetValue(indices_[c], v);
  } catch (const db::DbError &) {
    // The message names the file's field and the line being written, not the table's column.
    throw aplicacion::Rechazo(EnLinea(actual_->linea, QStringLiteral("el valor \"%1\" del campo %2 no se puede "
                                                                     "guardar en la nómina.")
                                                          .arg(v.toString(), QLatin1String(campo))));
  }
}

// A code kept in a numeric column: a whole number, or the file is refused.
qint32 FilasDJKOLT::Codigo(const QString &texto, const char *campo) const {
  // Blanks around the number are allowed, but a blank field refuses the file: a code here is never
  // 0 by default.
  const auto n = NumeroEntero(texto);
  if (!n)
    throw aplicacion::Rechazo(EnLinea(actual_->linea, QStringLiteral("el campo %1 debe ser un número y tiene "
                                                                     "\"%2\".")
                                                          .arg(QLatin1String(campo), texto)));
  return *n;
}

aplicacion::Filas::Paso FilasDJKOLT::Siguiente(db::Recordset &rs, empleados::OpcionesFila &op) {
  // Resolved once, from the first recordset row, and reused for every later row.
  if (indices_.isEmpty()) indices_ = Indices(rs, kColumnas, "Empleados");
  if (!Releer(lector_, ruta_, abierto_, leidas_, revision_, fila_)) {
    // Ending with no row written refuses the whole import, even when every line was skipped.
    if (agregadas_ == 0)
      throw aplicacion::Rechazo(
          QStringLiteral("Ningún empleado del archivo tiene un CUIL válido: la nómina no se cambió."));
    return Fin;
  }
  const FilaNominaDJKOLT &f = fila_;
  if (!VerificarDigitoCuit(f.Cuiltitu)) {
    // Only the first kNombradas skipped lines are named, but cuantas counts them all.
    if (omitidas_.primeras.size() < Omitidas::kNombradas)
      omitidas_.primeras.append({f.linea, f.Cuiltitu, QStringView(f.Nombre).trimmed().toString()});
    ++omitidas_.cuantas;
    return Salteada;
  }
  // Set before any value is written, so Poner, Codigo and FallaDeCalculo name this line.
  actual_ = &f;
  // Only the earliest repetition needs catching: it throws, so no later row is ever written.
  if (f.linea == revision_.repetida)
    throw aplicacion::Rechazo(EnLinea(f.linea, QStringLiteral("el CUIL %1 ya figura en la línea %2: "
                                                              "un empleado no puede estar dos veces "
                                                              "en la nómina.")
                                                   .arg(f.Cuiltitu)
                                                   .arg(revision_.anterior)));
  // The key (CUIT, Periodo, Secuencia) is the routine's.
  Poner(rs, cCUIL, f.Cuiltitu, "CUIL");
  Poner(rs, cTipoDoc, f.TipoDoc, "TipoDoc");
  Poner(rs, cNroDoc, f.NroDoc, "NroDoc");
  Poner(rs, cNombre, f.Nombre, "Nombre");
  Poner(rs, cSexo, f.Sexo, "Sexo");
  Poner(rs, cEstadoCivil, Codigo(f.Estacivil, "Estacivil"), "Estacivil");
  Poner(rs, cFechaNac, f.Fec_Nac, "Fec_Nac");
  Poner(rs, cNacionalidad, Codigo(f.Nacional, "Nacional"), "Nacional");
  Poner(rs, cCalle, f.Domicilio, "Domicilio");
  Poner(rs, cNroPuerta, f.NroPta, "NroPta");
  Poner(rs, cPiso, f.Piso, "Piso");
  Poner(rs, cDepto, f.Depto.isValid() ? f.Depto : db::Null(), "Depto");
  Poner(rs, cLocalidad, f.Localidad, "Localidad");
  Poner(rs, cCodigoPostal, f.Cod_Postal, "Cod_Postal");
  Poner(rs, cTelefono, f.Telefono, "Telefono");
  Poner(rs, cFechaAlta, f.FecAlta, "FecAlta");
  Poner(rs, cFechaBaja, f.FecBaja, "FecBaja");
  Poner(rs, cMotivoBaja, QStringView(f.Motivo).trimmed().isEmpty() ? db::Null() : QVariant(Codigo(f.Motivo, "Motivo")),
        "Motivo");
  // More than four hours counts as full time (1); the same test sets completa below.
  Poner(rs, cCantidadHoras, f.CantHoras > 4 ? 1 : 0, "CantHoras");
  // The flags compare exact text, so "s" or "1" reads as false.
  Poner(rs, cSindicato, f.Sindicato == "S", "Sindicato");
  Poner(rs, cMonotributo, f.Monotribut == "S", "Monotribut");
  Poner(rs, cIncapacitado, f.Incapacid == "01", "Incapacid");
  Poner(rs, cConyuge, f.Conyuje == "S", "Conyuje");
  Poner(rs, cHijos, f.CantFAMI, "CantFAMI");
  // The activity text is split by position; for "1049" the parts are "1", "0" and "49".
  Poner(rs, cSituacion, Parte(f.CodActiv, 0, 1), "CodActiv");
  Poner(rs, cCondicion, Parte(f.CodActiv, 1, 1), "CodActiv");
  Poner(rs, cActividad, Parte(f.CodActiv, 2, 2), "CodActiv");
  // A blank contract type gives modality 8; anything else must be a number.
  Poner(rs, cModalidad, QStringView(f.TipoContra).trimmed().isEmpty() ? 8 : Codigo(f.TipoContra, "TipoContra"), "TipoContra");
  Poner(rs, cObraSocial, f.Cod_Os, "Cod_Os");
  Poner(rs, cAdherentes, f.Adherentes, "Adherentes");
  Poner(rs, cRemuTotal, f.RemuTotal, "RemuTotal");
  Poner(rs, cImponible4, f.Remuimp_OS, "Remuimp_OS");
  Poner(rs, cAdicionalOS, f.ImpAdic_OS, "ImpAdic_OS");
  // The column the other case leaves unwritten keeps the table's default.
  Poner(rs, r_.casoA() ? cAumento : cImponible5, f.Remunera5, "Remunera5");
  Poner(rs, cZUR, f.RemuneracionZUR, "RemuneracionZUR");
  Poner(rs, cRevista, Codigo(f.Situacion, "Situacion"), "Situacion");
  op.korvel = r_.Korvel(f.Situacion);
  if (r_.casoA()) op.aumentoEntrada = f.Remunera5;
  const bool completa = f.CantHoras > 4;
  // The lambda captures this and therefore must not be called after the source is destroyed.
  op.aumentoSalario = [this, completa](const CalcularAportes &c) { return QVariant(r_.AumentoSalario(c, completa)); };
  ++agregadas_;
  return Lista;
}

void FilasDJKOLT::FallaDeCalculo(const std::exception &e) {
  // Relies on actual_, so it is meaningful only after a row has been written.
  throw aplicacion::Rechazo(EnLinea(actual_->linea, QStringLiteral("no se pueden calcular los aportes del "
                                                                   "empleado %1 (%2).")
                                                        .arg(actual_->Cuiltitu, QString::fromStdString(e.what()))));
}

FamiliaresDeArchivo::FamiliaresDeArchivo(const QString &ruta, const RevisionFamiliares &revision)
    : ruta_(ruta), revision_(revision) {}

aplicacion::Filas::Paso FamiliaresDeArchivo::Siguiente(db::Recordset &n, empleados::OpcionesFila &) {
  static constexpr const char *kCampos[] = {"CUILTitular", "idTipoDocumento", "NroDocumento", "idParentesco",
                                            "Nombre",      "Sexo",            "IdEstadoCivil", "FechaNacimiento",
                                            "idNacionalidad", "FechaAlta"};
  // The family file has no CUIL check and no empty-file refusal: ending simply returns Fin.
  if (indices_.isEmpty()) indices_ = Indices(n, kCampos, "Familiares");
  if (!Releer(lector_, ruta_, abierto_, leidas_, revision_, fila_)) return Fin;
  const FilaFamiliarDJKOLT &f = fila_;
  // Same order as kCampos; a marital status or nationality that is not a whole number is written
  // as 0.
  const QVariant valores[] = {f.Cuiltitu, f.TipoDoc,          f.NroDoc,  f.Parent,           f.Nombre,
                              f.Sexo,     numeros::EnteroOCero(f.Estacivil), f.Fec_Nac, numeros::EnteroOCero(f.Nacional), f.FecAlta};
  for (int i = 0; i < indices_.size(); ++i) n.SetValue(indices_[i], valores[i]);
  return Lista;
}

}  // namespace fondo
