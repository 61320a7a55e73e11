/*
 * Runs a fund payroll-file import and builds the message that ends it. The file is first checked
 * as a path, then read once through RevisarNomina to count rows and find read failures before
 * anything is written. A file without employee rows is refused there. The rows are then read again
 * through FilasDJKOLT and FamiliaresDeArchivo inside aplicacion::AplicarFilas. Each failure
 * becomes a FallaImportacion whose kind tells the form how to show it.
 */
#include "ImportarNomina.h"

#include "FilasNomina.h"
#include "LectoresDJKOLT.h"
#include "LineasArchivo.h"
#include "core/Library.h"
#include "core/SvrDatos.h"
#include "platform/archivos/Archivos.h"
#include "platform/db/Ado.h"

namespace fondo {

QString MensajeFinal(const ResultadoImportacion &r) {
  QString m = QString::fromUtf8(kProcesoFinalizado);
  const Omitidas &o = r.omitidas;
  // With no lines left out, the message is kProcesoFinalizado alone.
  if (o.cuantas == 0) return m;
  const bool una = o.cuantas == 1;
  m += QStringLiteral("\n\n%1 %2 porque su CUIL no es válido (el dígito verificador no corresponde):")
           .arg(o.cuantas)
           .arg(una ? QStringLiteral("línea de empleado no se importó")
                    : QStringLiteral("líneas de empleados no se importaron"));
  for (const Omitidas::Linea &l : o.primeras) {
    m += '\n' + EnLinea(l.numero, l.cuil);
    if (!l.nombre.isEmpty()) m += ' ' + l.nombre;
  }
  // Only the first Omitidas::kNombradas lines are named. With 35 left out and 30 named, this adds
  // "y 5 más.".
  if (o.cuantas > o.primeras.size()) m += QStringLiteral("\ny %1 más.").arg(o.cuantas - o.primeras.size());
  m += una ? QStringLiteral("\nCorrija el CUIL en el archivo y vuelva a importarlo, o cargue el empleado en "
                            "la nómina.")
           : QStringLiteral("\nCorrija los CUIL en el archivo y vuelva a importarlo, o cargue los empleados en "
                            "la nómina.");
  return m;
}

ResultadoImportacion ImportarNomina(SvrDatos &svr, const DeclaracionDestino &d,
                                    FormatoDJKOLT formato, const QString &ruta,
                                    CalcularAportes &calc, progreso::Progreso *avance) {
  // Something that is there but is no file (a folder, a device, a pipe) is
  // told for what it is; what is not there, or cannot be read, is missing.
  const QString noComun = archivos::MotivoNoComun(ruta);
  if (!noComun.isEmpty())
    throw FallaImportacion(FallaImportacion::Lectura,
                           QStringLiteral("No se puede importar el archivo %1: %2; %3.")
                               .arg(ruta, noComun, QString::fromUtf8(kElijaDJKOLT)));
  if (!ExisteArchivo(ruta)) throw FallaImportacion(FallaImportacion::NoExiste, kNoExisteArchivo);
  const bool es007 = formato == FormatoDJKOLT::Archivo007;
  // Any format other than .007 or .008 is read as .csv.
  const auto forma = es007                                  ? LectorNominaDJKOLT::F007
                     : formato == FormatoDJKOLT::Archivo008 ? LectorNominaDJKOLT::F008
                                                            : LectorNominaDJKOLT::Csv;
  RevisionNomina nomina;
  RevisionFamiliares familia;
  try {
    LectorNominaDJKOLT lector(forma);
    // Gone since it was looked at: the reader's own message.
    if (!lector.Abrir(ruta))
      throw FallaImportacion(FallaImportacion::NoExiste, QStringLiteral("No existe el archivo ") + ruta);
    // Family members are counted only for a .007 file; otherwise `familia` keeps its zeros.
    nomina = RevisarNomina(lector, es007 ? &familia : nullptr);
  } catch (const ErrorLectura &e) {
    // Read failures of the first reading become Lectura, before any transaction starts.
    throw FallaImportacion(FallaImportacion::Lectura, e.Description);
  }
  // An empty roster is refused here, so the old roster is never deleted for nothing.
  if (nomina.filas == 0)
    throw FallaImportacion(FallaImportacion::Rechazado,
                           QStringLiteral("El archivo no tiene líneas de empleados: la nómina no se cambió."));

  const ReglasImportacion reglas(d.cCuit, d.cPeriodo, d.nSec, es007);
  // `filas` keeps a reference to `reglas`, so `reglas` must be declared first and outlive it.
  FilasDJKOLT filas(ruta, forma, nomina, reglas);
  FamiliaresDeArchivo familiares(ruta, familia);
  aplicacion::Parametros p;
  p.cuit = d.cCuit;
  p.periodo = d.cPeriodo;
  p.secuencia = d.nSec;
  p.borrar = aplicacion::Borrar::Nomina;
  p.antesDeLaFalla = QStringLiteral("No se pudo guardar la nómina importada; la nómina anterior quedó como estaba.\n\n");
  try {
    const aplicacion::Resultado a =
        aplicacion::AplicarFilas(svr, calc, p, &filas, es007 ? &familiares : nullptr, avance);
    // Salteadas is read only after AplicarFilas has taken every row, so its count is complete.
    return {int(a.empleados), int(a.familiares), filas.Salteadas()};
  } catch (const aplicacion::Rechazo &e) {
    throw FallaImportacion(FallaImportacion::Rechazado, e.Description);
  } catch (const db::DbError &e) {
    throw FallaImportacion(FallaImportacion::ErrorBase, e.Description);
  }
}

}  // namespace fondo
