// The version upgrade of a stored declaration: when the declarations form
// shows a declaration stamped (vTDJ) by an older version, the version steps
// whose stamp is above it and whose periods hold the declaration's period
// run, oldest first, each with its message, the recalculation routines the
// declaration still lacks and its totals; at the end the declaration carries
// the running version's stamp. A Null stamp only gets the running version.
//
// Each routine's rows and the stamp it earns are saved in one transaction
// (the totals of a step go with its last routine), so the saved stamp always
// says which routines the saved roster has had. An error stops the upgrade
// with a message that names the last routine it completed (or says that the
// declaration stays as it was) and gives the error's text; the form's row
// then holds what the database holds, and the next display takes up the
// step it stopped in.
#pragma once

#include "RecalculoNomina.h"
#include "calculator/PeriodosDJ.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace declaraciones {
class ModeloDJ;
}

namespace versiondj {

// A routine of a step and the stamp the declaration gets after it; a chain
// member runs only while the stamp is below its own, an untested one always.
struct RutinaDePaso {
  const Rutina *rutina;
  const char *sello;
  bool sinPrueba;
};

// One version step: its stamp, its periods, its routines and its message.
struct PasoVersion {
  const char *sello;
  periodosdj::TramoDJ periodos;
  QList<RutinaDePaso> rutinas;
  bool cabeceraPrimera;  // the head with capitals of the first step
  QStringList lineas;
};

// The thirteen steps, in the order they are tried.
const QList<PasoVersion> &PasosVersion();

// The information message of a step: head, "Modificaciones :  ", an empty
// line and the step's lines, joined by CR LF with none after the last.
QString MensajePaso(const PasoVersion &paso);

// The upgrade of the model's current declaration (period and sequence as
// stored in it); the declarations form calls it through its hook.
void ActualizarVersionDJ(const QString &periodo, qint16 secuencia, declaraciones::ModeloDJ &m);

// What the upgrade does, in order, for whoever wants to follow it: "rutina "
// and a routine's name after it is saved, "totales" after a step's totals.
std::function<void(const QString &)> &ObservadorActualizacion();

}  // namespace versiondj
