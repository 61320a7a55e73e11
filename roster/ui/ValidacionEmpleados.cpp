/*
 * Implements the roster's window-free field checks. Two fixed tables map a field index to its
 * lookup list. Small pure rules cover sex, day counts, the agreement window and dates, and the
 * Controlar and Validar functions pair a rule with its critical message. ValidarCuil is the one
 * check that reads the database: it tests the check digit first and only then asks the stored
 * query for an existing row.
 */
#include "ValidacionEmpleados.h"

#include "roster/CamposEmpleados.h"

#include "core/Library.h"
#include "platform/valores/Fechas.h"
#include "platform/valores/Numeros.h"
#include "core/SvrDatos.h"
#include "calculator/PeriodosDJ.h"
#include "platform/ui/Mensajes.h"

#include <QVariantList>

using namespace db;

namespace empleados {

namespace {

// A field index paired with the list that serves it; the index is the field's position in its
// array of fields.
struct CampoConLista {
  int indice;
  ListaCodigo lista;
};

// Keyed by the named field constants; a field absent from this table has no list.
constexpr CampoConLista kListas[] = {
    {campos::kTipoDocumento,
     {"PM_TipoDocumento_TT", "idTipoDocumento", "Nombre", true, "Selecionar TipoDocumento"}},
    {campos::kMotivoBaja,
     {"PM_MotivoBaja_TT", "idMotivoBaja", "Nombre", false, "Selecionar Motivo de Baja"}},
    {campos::kEstadoCivil,
     {"PM_EstadoCivil_TT", "idEstadoCivil", "Nombre", false, "Selecionar Estado Civil"}},
    {campos::kNacionalidad,
     {"PM_Nacionalidad_TT", "idNacionalidad", "Nombre", false, "Selecionar Nacionalidad"}},
    {campos::kObraSocial,
     {"AF_ObraSociales_TT", "idObraSocial", "Descripcion", true, "Selecionar Obra Social"}},
    {campos::kSituacion,
     {"AF_SituaciondeRevista_TT", "CodigodeSituacion", "Descripcion", false,
      "Selecionar Situacion de Revista"}},
    {campos::kCondicion,
     {"AF_Condicion_TT", "idCondicion", "Descripcion", false, "Selecionar Condicion "}},
    {campos::kActividad,
     {"AF_Actividades_TT", "idActividad", "Descripcion", false, "Selecionar Actividades "}},
    {campos::kModalidad,
     {"AF_ModalidaddeContratacion_TT", "idModalidaddeContratacion", "Descripcion", false,
      "Selecionar Modalidad de Contratacion"}},
};

// The family fields use plain positions: 0 document type, 3 relationship, 4 nationality, 6 marital
// status.
constexpr CampoConLista kListasFamiliar[] = {
    {0, {"PM_TipoDocumento_TT", "idTipoDocumento", "Nombre", true, "Selecionar TipoDocumento"}},
    {3, {"PM_Parentesco_TT", "idParentesco", "Nombre", false, "Selecionar Parentesco"}},
    {4, {"PM_Nacionalidad_TT", "idNacionalidad", "Nombre", false, "Selecionar Nacionalidad"}},
    {6, {"PM_EstadoCivil_TT", "idEstadoCivil", "Nombre", false, "Selecionar Estado Civil"}},
};

// A linear search over a few entries; the first match is returned and an absent index gives
// nullptr.
template <size_t N>
const ListaCodigo *Buscar(const CampoConLista (&tabla)[N], int indice) {
  for (const CampoConLista &c : tabla)
    if (c.indice == indice) return &c.lista;
  return nullptr;
}

}  // namespace

const ListaCodigo *ListaDeCampo(int indice) { return Buscar(kListas, indice); }
const ListaCodigo *ListaDeCampoFamiliar(int indice) { return Buscar(kListasFamiliar, indice); }

QString MensajeDatoIncorrecto(const QString &descripcion) {
  return "El Dato ingresado en : " + descripcion + " es Incorrecto ";
}

QString TituloSeleccionar(const QString &descripcion) { return "Selecionar " + descripcion; }

const QString kMensajeSexo = QStringLiteral(
    "El Sexo es incorrecto, debe ser: \rM - MASCULINO\rF - FEMENINO");

bool SexoValido(const QString &sexo) { return sexo == "M" || sexo == "F"; }

// Any text but "M", including empty or lower case, is named FEMENINO, so SexoValido must be
// checked first.
QString NombreSexo(const QString &sexo) { return sexo == "M" ? "MASCULINO" : "FEMENINO"; }

void AvisarDatoIncorrecto(const QString &descripcion) {
  ui::MsgBox(MensajeDatoIncorrecto(descripcion), ui::vbCritical, TituloSeleccionar(descripcion));
}

bool ControlarNoVacio(const QString &texto, const QString &descripcion) {
  if (!texto.isEmpty()) return true;
  AvisarDatoIncorrecto(descripcion);
  return false;
}

bool ControlarSexo(const QString &sexo) {
  if (SexoValido(sexo)) return true;
  ui::MsgBox(kMensajeSexo, ui::vbCritical, kTituloSexo);
  return false;
}

bool DiasValidos(const QString &texto) {
  // The day count is the number the text starts with. "15" passes, while "40" and "-1" fail; both
  // 0 and 31 are allowed.
  const double dias = numeros::Val(texto);
  return dias >= 0 && dias <= 31;
}

bool VentanaAcuerdo(const QString &periodo) {
  return periodosdj::En(periodosdj::VentanaDJ::AcuerdoNomina, periodo);
}

Fecha CompararFecha(const QString &texto, const QDate &limite) {
  QDate fecha = fechas::LeerDiaMesAnioExacto(texto);
  // A text that is not an exact day/month/year date is compared as the empty date.
  if (!fecha.isValid()) fecha = fechas::FechaVacia();
  // A date equal to the limit is refused too, and this test comes before the emptiness test.
  if (fecha <= limite) return Fecha::FueraDeIntervalo;
  // Vacia depends on the text matching kFechaVacia exactly, not on the parsed value.
  return texto == QLatin1String(kFechaVacia) ? Fecha::Vacia : Fecha::Aceptada;
}

bool ValidarCuil(SvrDatos &svr, const QString &cuil, const QString &cuit, const QString &periodo,
                 qint16 secuencia) {
  // The check digit is tested before any read, so a wrong CUIL never reaches the database.
  if (!VerificarDigitoCuit(cuil)) {
    ui::MsgBox("El CUIT ingresado es Incorrecto", ui::vbCritical, "Atención !!!");
    return false;
  }
  // The four values are bound parameters of the stored query, in its order.
  Recordset rs = svr.ObtenerRecordset(
      "Empleados_T", true, adCmdStoredProc,
      QVariantList{cuil, cuit, periodo, QVariant::fromValue(secuencia)});
  // Any stored row for that CUIL, company, period and sequence refuses it.
  if (rs.RecordCount() > 0) {
    ui::MsgBox("El valor que esta ingresando ya existe !!!", ui::vbCritical, "Atencion !!");
    return false;
  }
  return true;
}

}  // namespace empleados
