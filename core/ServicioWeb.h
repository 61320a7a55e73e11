// The client of the fund's web service (SOAP over HTTP): the current program
// version and the table of late-payment interest rates.
//
// Each request is preceded by a reachability check (HEAD, at most 10 seconds
// on a monotonic clock while events go on being dispatched); a service that
// cannot be reached, or whose answer is not what it should be, changes
// nothing and shows nothing. The POST waits at most EsperaPost milliseconds
// (30 seconds). https keeps Qt's certificate checks.
//
// Settings (under the program's key, see core/Inicio.h): the endpoint, the
// namespace, the page of the version check and the program's web site. An
// empty endpoint means no service: nothing is asked.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>

class QWidget;

namespace servicioweb {

inline constexpr const char *kTituloAviso = "ATENCIÓN !!!! SISTEMA TARVINE";
inline constexpr const char *kTituloActualizado = "SISTEMA TARVINE";
inline constexpr const char *kMsgActualizado = "El sistema se encuentra actualizado";

struct Configuracion {
  QString servicio;       // endpoint of both requests
  QString espacio;        // the service namespace
  QString paginaVersion;  // page of the version check
  QString sitioWeb;       // named in the update notice
};
// The settings, read from the program's key.
Configuracion LeerConfiguracion();

// How long a POST waits for its answer (30000 ms); tests shorten it.
void FijarEsperaPost(int milisegundos);

// True when a HEAD on `direccion` answers within `segundos` with a status of
// 200-299 or 405.
bool ExisteServicio(const QString &direccion, double segundos);
// Posts the envelope; the text of the answer's first element whose local
// name ends in "Result", or "" when the answer is not a 2xx XML answer.
QString LlamarServicioTexto(const QString &servicio, const QString &accion, const QString &sobre);
// Posts the envelope; the data set of a 2xx answer as rows (XmlARecordset),
// an empty recordset otherwise.
db::Recordset LlamarServicioTabla(const QString &servicio, const QString &accion, const QString &sobre);

// The envelopes of the two requests.
QString SobreVersionActual(const QString &espacio);
QString SobreIntereses(const QString &espacio);

// The service's version: twelve digits, or "" when it cannot be reached or
// answers anything else.
QString ConsultarVersionActual();
// The rate rows, empty when the service cannot be reached.
db::Recordset ConsultarIntereses();

// The text of the update notice for the answered stamp.
QString TextoAviso(const QString &version, const QString &sitioWeb);
// Announces a newer version; from the menu (`silencioso` false) also says
// that the program is current. Nothing when the service cannot be reached.
// While it waits the menu item "mnuayudaVersion" is off and a second call
// returns at once; closing the window that holds the item aborts it.
void VerificarActualizacion(bool silencioso);
// Replaces the rows of Interes with the service's when it answers rows.
void ActualizarIntereses();
// Replaces the rows of Interes on a connection of its own, all or nothing:
// every row is checked first (whole Id, real dates "yyyy-mm-dd..." with from
// not after to, finite non-negative rates with a decimal point). False, with
// Interes as it was, when a row is not valid or the write fails.
bool GrabarIntereses(db::Recordset rs);

// Aborts the request under way, if any (the window that asked is closing).
void CancelarConsulta();

}  // namespace servicioweb
