// This program's own schema steps after the numbered ones (counted in the
// file's PRAGMA user_version). The shipped database is built at the last one.
#include "Actualizacion.h"
#include "NominaDeDeclaracion.h"
#include "SvrDatos.h"
#include "platform/db/Ado.h"

#include <QRegularExpression>

namespace actualizacion {
namespace {

// Declares `tabla`'s `columna` COLLATE ES, its type kept. A table without
// that column is left alone. The new declaration is made a QString inside the
// lambda: a concatenation returned as it is would still refer to the lambda's
// temporary copy when read.
void IntercalacionCastellana(SvrDatos &svr, const QString &tabla, const QString &columna) {
  static const QRegularExpression intercalacion("\\s+COLLATE\\s+\\w+$", QRegularExpression::CaseInsensitiveOption);
  RedeclararColumna(svr, tabla, columna,
                    [](const QString &d) -> QString { return QString(d).remove(intercalacion) + " COLLATE ES"; });
}

// The names and descriptions users see in sorted lookup lists compare by the
// Spanish rule, as names and addresses do.
void NombresEnCastellano(SvrDatos &svr) {
  for (const char *t : {"AF_Actividades", "AF_ModalidaddeContratacion", "AF_Zonas_Geograficas",
                        "AF_Condicion", "AF_ObrasSociales", "AF_SituaciondeRevista", "AF_Regimen",
                        "AF_Siniestrados", "AF_TiposEmpleador"})
    IntercalacionCastellana(svr, QString::fromLatin1(t), "Descripcion");
  for (const char *t : {"PM_TipoDocumento", "PM_EstadoCivil", "PM_Nacionalidad", "PM_Parentesco",
                        "PM_MotivoBaja", "PM_ART"})
    IntercalacionCastellana(svr, QString::fromLatin1(t), "Nombre");
}

// A roster row only under a stored declaration: rows already in the file are
// left as they are; from now on the database refuses a new one, or one moved
// to another key, whose declaration is missing. Every later start puts the
// triggers back when they are gone (ActualizarBaseDatos).
void NominaBajoDeclaracion(SvrDatos &svr) { nominadj::ReponerDisparadores(svr); }

}  // namespace

std::vector<PasoPropio> &PasosPropios() {
  // NominaBajoDeclaracion is the step kCuentaGuardaNomina counts.
  static std::vector<PasoPropio> pasos = {
      {"Nombres y descripciones de las tablas de códigos en orden castellano", NombresEnCastellano},
      {"La nómina sólo bajo una declaración jurada guardada", NominaBajoDeclaracion},
  };
  return pasos;
}

}  // namespace actualizacion
