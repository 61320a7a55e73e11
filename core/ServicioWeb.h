// The client of the fund's web service (SOAP over HTTP): the current program
// version and the table of late-payment interest rates.
//
// Each request is preceded by a reachability check (HEAD, at most 10 seconds
// on a monotonic clock); a service that cannot be reached, or whose answer is
// not what it should be, changes nothing and shows nothing. The POST waits at
// most EsperaPost milliseconds (30 seconds) in all, however the answer comes,
// so a request ends within the two waits. An answer is read into memory only
// up to kTopeRespuesta bytes: a longer one (announced or sent) is abandoned
// at once and counts as no answer. https keeps Qt's certificate checks.
//
// The update check and the interest refresh run without holding the program:
// they start their request and return, and finish when the answer comes (the
// window events go on meanwhile). The other requests below wait for their
// answer, dispatching events.
//
// Settings (under the program's key, see core/Inicio.h): the endpoint, the
// namespace, the page of the version check and the program's web site. An
// empty endpoint, or one that is not an http or https address, means no
// service: nothing is asked. Nothing but an http or https address is ever
// requested.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <functional>
#include <memory>

namespace servicioweb {

inline constexpr const char *kTituloAviso = "ATENCIÓN !!!! SISTEMA TARVINE";
inline constexpr const char *kTituloActualizado = "SISTEMA TARVINE";
inline constexpr const char *kMsgActualizado = "El sistema se encuentra actualizado";

struct Configuracion {
  QString servicio;       // endpoint of both requests; empty when not a web address
  QString espacio;        // the service namespace
  QString paginaVersion;  // page of the version check
  QString sitioWeb;       // named in the update notice
};
// The settings, read from the program's key.
Configuracion LeerConfiguracion();

// The most an answer may hold (4 MB; the rate table is a few hundred KB).
inline constexpr qsizetype kTopeRespuesta = 4 * 1024 * 1024;

// How long a POST waits for its whole answer (30000 ms), and how long the
// update check and the interest refresh wait for the reachability check
// (10000 ms); tests shorten them.
void FijarEsperaPost(int milisegundos);
void FijarEsperaAlcance(int milisegundos);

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
// Starts the update check and returns: when the answer comes, a newer
// version is announced and, from the menu (`silencioso` false), a current one
// is told too. Nothing when the service cannot be reached. While a check
// from the menu waits, the window side shows it (FijarEsperaDelMenu); a call
// while a check runs starts nothing (from the menu it makes the running
// check the menu's).
void VerificarActualizacion(bool silencioso);
// What the window side holds while a check from the menu waits (the menu
// item off, the waiting pointer, the check aborted by `cancelar` when the
// window closes): called when the menu asks, until it returns something;
// what it returns is released when the check ends.
using EsperaDelMenu = std::function<std::shared_ptr<void>(std::function<void()> cancelar)>;
void FijarEsperaDelMenu(EsperaDelMenu espera);
// Starts the refresh and returns: the rows of Interes are replaced with the
// service's when it answers rows. A call while one runs starts nothing.
void ActualizarIntereses();
// True while an update check or an interest refresh is under way.
bool ConsultasEnCurso();
// Replaces the rows of Interes on a connection of its own, all or nothing:
// every row is checked first (whole Id, real dates "yyyy-mm-dd..." with from
// not after to, finite non-negative rates with a decimal point). False, with
// Interes as it was, when a row is not valid or the write fails.
bool GrabarIntereses(db::Recordset rs);

// Aborts every request under way (the window that asked is closing).
void CancelarConsulta();

}  // namespace servicioweb
