#include "ImportarNomina.h"

#include "FilasNomina.h"
#include "LectoresDJKOLT.h"
#include "LineasArchivo.h"
#include "core/Library.h"
#include "core/SvrDatos.h"
#include "platform/db/Ado.h"

namespace fondo {

ResultadoImportacion ImportarNomina(SvrDatos &svr, const DeclaracionDestino &d,
                                    FormatoDJKOLT formato, const QString &ruta,
                                    CalcularAportes &calc, progreso::Progreso *avance) {
  if (!ExisteArchivo(ruta)) throw FallaImportacion(FallaImportacion::NoExiste, kNoExisteArchivo);
  const bool es007 = formato == FormatoDJKOLT::Archivo007;
  Lectura<NominaDJKOLT> nomina = es007                                  ? LeerArchivo007(ruta)
                                 : formato == FormatoDJKOLT::Archivo008 ? LeerArchivo008(ruta)
                                                                        : LeerArchivoCsv(ruta);
  if (!nomina.ok()) throw FallaImportacion(FallaImportacion::Lectura, nomina.error);
  Lectura<FamiliaresDJKOLT> familia;
  if (es007) {
    familia = LeerFamiliares007(ruta);
    if (!familia.ok()) throw FallaImportacion(FallaImportacion::Lectura, familia.error);
  }
  if (nomina.filas.empty())
    throw FallaImportacion(FallaImportacion::Rechazado,
                           QStringLiteral("El archivo no tiene líneas de empleados: la nómina no se cambió."));

  const ReglasImportacion reglas{d.cCuit, d.cPeriodo, d.nSec, es007};
  FilasDJKOLT filas(nomina.filas, reglas);
  FamiliaresDeArchivo familiares(familia.filas);
  aplicacion::Parametros p;
  p.cuit = d.cCuit;
  p.periodo = d.cPeriodo;
  p.secuencia = d.nSec;
  p.borrar = aplicacion::Borrar::Nomina;
  p.antesDeLaFalla = QStringLiteral("No se pudo guardar la nómina importada; la nómina anterior quedó como estaba.\n\n");
  try {
    const aplicacion::Resultado a =
        aplicacion::AplicarFilas(svr, calc, p, &filas, es007 ? &familiares : nullptr, avance);
    return {int(a.empleados), int(a.familiares)};
  } catch (const aplicacion::Rechazo &e) {
    throw FallaImportacion(FallaImportacion::Rechazado, e.Description);
  } catch (const db::DbError &e) {
    throw FallaImportacion(FallaImportacion::ErrorBase, e.Description);
  }
}

}  // namespace fondo
