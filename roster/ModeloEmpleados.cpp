#include "ModeloEmpleados.h"

#include "core/SvrDatos.h"
#include "core/Transaccion.h"
#include "platform/valores/Periodo.h"

using namespace db;

namespace empleados {

namespace {

// The lookups every roster opens: the tax agency's take the period as six
// digits, the program's own take nothing.
const char *const kAuxiliaresPeriodo[] = {"AF_Actividades_TT", "AF_ObraSociales_TT",
                                          "AF_SituaciondeRevista_TT",
                                          "AF_ModalidaddeContratacion_TT", "AF_Condicion_TT"};
const char *const kAuxiliaresPropias[] = {"PM_MotivoBaja_TT", "PM_Nacionalidad_TT",
                                          "PM_Parentesco_TT", "PM_EstadoCivil_TT",
                                          "PM_TipoDocumento_TT"};
// The lists of the tax agency's data, opened only for a company that
// exports to the tax agency.
const char *const kAuxiliaresAFIP[] = {"AF_SituaciondeRevista_TT_CBO",
                                       "AF_LocalidadesGeograficas_TT", "AF_Regimen_TT",
                                       "AF_Siniestrados_TT", "AF_TiposEmpleador_TT"};

QVariantList Claves(const DeclaracionNomina &d) {
  return {d.cuit, d.periodo, QVariant::fromValue(d.secuencia)};
}

}  // namespace

ModeloEmpleados::ModeloEmpleados(SvrDatos &svr) : svr_(svr) {}

void ModeloEmpleados::AbrirAuxiliares() {
  // The tax agency's lookups take the period as six digits, "yyyymm".
  const auto periodo = valores::Periodo::Leer(Declaracion.periodo);
  const QString periodo6 = periodo ? periodo->TextoAnio() + periodo->TextoMes() : QString();
  auxiliares_.clear();
  for (const char *c : kAuxiliaresPeriodo)
    auxiliares_.insert(c, svr_.ObtenerRecordset(c, false, adCmdStoredProc, periodo6));
  for (const char *c : kAuxiliaresPropias)
    auxiliares_.insert(c, svr_.ObtenerRecordset(c, false, adCmdStoredProc));
  if (Declaracion.exportaAFIP)
    for (const char *c : kAuxiliaresAFIP)
      auxiliares_.insert(c, svr_.ObtenerRecordset(c, false, adCmdStoredProc, periodo6));
}

Recordset ModeloEmpleados::Auxiliar(const QString &nombre) const {
  for (auto it = auxiliares_.cbegin(); it != auxiliares_.cend(); ++it)
    if (it.key().compare(nombre, Qt::CaseInsensitive) == 0 ||
        it.key().compare(nombre + "_TT", Qt::CaseInsensitive) == 0)
      return it.value();
  return {};
}

Recordset &ModeloEmpleados::Leer() {
  calc_ = CalcularAportes();
  static const QString kSql = QStringLiteral(
      "SELECT * FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ? ORDER BY CUIL");
  lista_ = svr_.ObtenerRecordset(kSql, false, adCmdText, Claves(Declaracion));
  return lista_;
}

bool ModeloEmpleados::HayFila() const {
  return lista_.State() == adStateOpen && !lista_.Bof() && !lista_.Eof();
}

void ModeloEmpleados::ValoresNuevos(const QDate &hoy) {
  const QString &periodo = Declaracion.periodo;
  lista_.SetValue("CUIT", Declaracion.cuit);
  lista_.SetValue("Periodo", periodo);
  lista_.SetValue("Secuencia", Declaracion.secuencia);
  lista_.SetValue("CodigodeActividad", 49);
  lista_.SetValue("CodigodeSituacion", 1);
  lista_.SetValue("CodigodeObraSocial", "104356");
  lista_.SetValue("FechaAlta", hoy);
  // A new row starts half day, with the part-time extraordinary amount of
  // the periods that have one.
  if (ExtraordinarioEnAlta(periodo))
    lista_.SetValue("AumentoSalario", calc_.SacaImporteExtraordinario2008(periodo, false));
  if (Declaracion.exportaAFIP) {
    lista_.SetValue("AF_Situacion1", 1);
    lista_.SetValue("AF_Dia1", 1);
    lista_.SetValue("AF_ProvinciaLocalidad", 0);
    lista_.SetValue("AF_CodigodeSiniestrado", 0);
    lista_.SetValue("AF_TipoEmpresa", 1);
    lista_.SetValue("AF_Regimen", 1);
  }
}

void ModeloEmpleados::Agregar(const QDate &hoy) {
  lista_.AddNew();
  ValoresNuevos(hoy);
}

void ModeloEmpleados::Calcular(const CamposAportes &campos) {
  if (!HayFila()) return;
  CargarEntradas(calc_, campos, Declaracion.periodo);
  calc_.Calcular();
  EscribirAportes(lista_, calc_);
}

const QList<CampoRequerido> &ModeloEmpleados::Requeridos() {
  // The health fund and the codes of tab 1, then the personal data of tab 0.
  static const QList<CampoRequerido> kRequeridos = {
      {"CodigodeObraSocial", "Obra Social"},
      {"CodigodeSituacion", "Situacion de Revista"},
      {"CodigodeCondicion", "Condición"},
      {"CodigodeActividad", "Actividades"},
      {"CodigodeModalidad", "Modalidad de Contratación"},
      {"CUIL", "Cuil Titular"},
      {"Nombre", "Nombre"},
      {"idTipoDocumento", "Tipo Documento"},
      {"NroDocumento", "Número de Documento"},
      {"Calle", "Domicilio"},
      {"Localidad", "Localidad"},
      {"CodigoPostal", "Codigo Postal"},
      {"Sexo", "Sexo"},
      {"FechaNacimiento", "Fecha de Nacimiento"},
      {"idEstadoCivil", "Estado  Civil"},
      {"idNacionalidad", "Nacionalidad"},
      {"FechaAlta", "Fecha de Inicio"},
  };
  return kRequeridos;
}

const CampoRequerido *ModeloEmpleados::RequeridoSinValor() const {
  if (!HayFila()) return nullptr;
  for (const CampoRequerido &c : Requeridos()) {
    const QVariant v = lista_.Value(c.columna);
    if (SinValorOBlanco(v)) return &c;
  }
  return nullptr;
}

const CampoRequerido *ModeloEmpleados::CalcularYControlar(const CamposAportes &campos) {
  Calcular(campos);
  return RequeridoSinValor();
}

void ModeloEmpleados::ControlarDeclaracion() {
  // The roster's rows belong to its declaration: another program may have
  // deleted it (and its roster) since the rows were read.
  nominadj::ControlarDeclaracion(svr_, Declaracion.cuit, Declaracion.periodo, Declaracion.secuencia);
}

void ModeloEmpleados::Grabar() {
  EscribirLote(svr_, lista_, [this] { ControlarDeclaracion(); });
}

}  // namespace empleados
