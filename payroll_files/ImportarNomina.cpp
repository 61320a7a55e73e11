#include "ImportarNomina.h"

#include "FilasNomina.h"
#include "LectoresDJKOLT.h"
#include "LineasArchivo.h"
#include "core/Library.h"
#include "core/NominaDeDeclaracion.h"
#include "core/SvrDatos.h"
#include "core/Transaccion.h"
#include "platform/db/Ado.h"
#include "platform/db/Recordset.h"

#include <QSet>

namespace fondo {

namespace {

using Resultado = ResultadoImportacion;

Resultado Con(Resultado::Estado estado, const QString &mensaje) {
  Resultado r;
  r.estado = estado;
  r.mensaje = mensaje;
  return r;
}

QString ClaveFamiliar(const QVariant &cuil, const QVariant &documento) {
  return cuil.toString().toUpper() + '|' + QString::number(documento.toLongLong());
}

// Adds the family members that `Familiares` does not hold under the same
// titular CUIL and document number; a member listed twice is added once.
int AgregarFamiliares(SvrDatos &svr, const FamiliaresDJKOLT &familia, progreso::Progreso &p) {
  db::Recordset existentes = svr.ObtenerRecordset(
      "SELECT CUILTitular, NroDocumento FROM Familiares WHERE NroDocumento IS NOT NULL", false,
      db::adCmdText);
  QSet<QString> claves;
  for (; !existentes.Eof(); existentes.MoveNext())
    claves.insert(ClaveFamiliar(existentes.Value(0), existentes.Value(1)));
  db::Recordset nuevos =
      svr.ObtenerRecordset("SELECT * FROM Familiares WHERE 0 = 1", false, db::adCmdText);
  progreso::Pasada pasada(p, long(familia.size()));
  int agregados = 0;
  for (const FilaFamiliarDJKOLT &f : familia) {
    const QString clave = ClaveFamiliar(f.Cuiltitu, f.NroDoc);
    if (!claves.contains(clave)) {
      claves.insert(clave);
      nuevos.AddNew();
      nuevos.SetValue("CUILTitular", f.Cuiltitu);
      nuevos.SetValue("idTipoDocumento", f.TipoDoc);
      nuevos.SetValue("NroDocumento", f.NroDoc);
      nuevos.SetValue("idParentesco", f.Parent);
      nuevos.SetValue("Nombre", f.Nombre);
      nuevos.SetValue("Sexo", f.Sexo);
      nuevos.SetValue("IdEstadoCivil", f.Estacivil.toInt());
      nuevos.SetValue("FechaNacimiento", f.Fec_Nac);
      nuevos.SetValue("idNacionalidad", f.Nacional.toInt());
      nuevos.SetValue("FechaAlta", f.FecAlta);
      nuevos.Update();
      ++agregados;
    }
    pasada.Avanzar();
  }
  pasada.Vaciar();
  if (agregados > 0) {
    svr.ReconectarRs(nuevos);
    nuevos.UpdateBatch();
    svr.DesconectarRs(nuevos);
  }
  return agregados;
}

// The roster's new rows, built and computed in memory.
Resultado ArmarNomina(SvrDatos &svr, const NominaDJKOLT &nomina, const ReglasImportacion &reglas,
                      CalcularAportes &calc, progreso::Progreso &p, db::Recordset &rs) {
  rs = svr.ObtenerRecordset("SELECT * FROM Empleados WHERE 0 = 1", false, db::adCmdText);
  progreso::Pasada pasada(p, long(nomina.size()));
  Resultado r;
  try {
    r.empleados = ArmarFilasNomina(rs, nomina, reglas, calc, pasada);
  } catch (const ErrorLectura &e) {
    r = Con(Resultado::Rechazado, e.Mensaje());
  }
  pasada.Vaciar();
  if (r.estado == Resultado::Finalizado && r.empleados == 0)
    r = Con(Resultado::Rechazado,
            QStringLiteral("Ningún empleado del archivo tiene un CUIL válido: la nómina no se "
                           "cambió."));
  return r;
}

}  // namespace

ResultadoImportacion ImportarNomina(SvrDatos &svr, const DeclaracionDestino &d,
                                    FormatoDJKOLT formato, const QString &ruta,
                                    CalcularAportes &calc, progreso::Progreso *avance) {
  progreso::Progreso &p = progreso::O(avance);
  if (!ExisteArchivo(ruta)) return Con(Resultado::NoExiste, kNoExisteArchivo);
  const bool es007 = formato == FormatoDJKOLT::Archivo007;
  Lectura<NominaDJKOLT> nomina = es007                                  ? LeerArchivo007(ruta)
                                 : formato == FormatoDJKOLT::Archivo008 ? LeerArchivo008(ruta)
                                                                        : LeerArchivoCsv(ruta);
  if (!nomina.ok()) return Con(Resultado::Lectura, nomina.error);
  Lectura<FamiliaresDJKOLT> familia;
  if (es007) {
    familia = LeerFamiliares007(ruta);
    if (!familia.ok()) return Con(Resultado::Lectura, familia.error);
  }
  if (nomina.filas.empty())
    return Con(Resultado::Rechazado,
               QStringLiteral("El archivo no tiene líneas de empleados: la nómina no se cambió."));

  const ReglasImportacion reglas{d.cCuit, d.cPeriodo, d.nSec, es007};
  try {
    db::Recordset rs;
    Resultado r = ArmarNomina(svr, nomina.filas, reglas, calc, p, rs);
    if (r.estado != Resultado::Finalizado) return r;
    nomina.filas = NominaDJKOLT();
    Transaccion t(svr);
    nominadj::ControlarDeclaracion(svr, d.cCuit, d.cPeriodo, d.nSec);
    svr.Ejecutar("DELETE FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?",
                 db::adCmdText, QVariantList{d.cCuit, d.cPeriodo, QVariant::fromValue(d.nSec)});
    svr.ReconectarRs(rs);
    rs.UpdateBatch();
    svr.DesconectarRs(rs);
    if (es007 && !familia.filas.empty()) r.familiares = AgregarFamiliares(svr, familia.filas, p);
    t.Confirmar();
    r.mensaje = kProcesoFinalizado;
    return r;
  } catch (const db::DbError &e) {
    return Con(Resultado::ErrorBase,
               nominadj::MensajeFallaNomina(e, QStringLiteral("No se pudo guardar la nómina importada; la "
                                                              "nómina anterior quedó como estaba.\n\n")));
  }
}

}  // namespace fondo
