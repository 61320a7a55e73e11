// The web-service client's requests as they run: started, they return at
// once and end through a callback, from the event loop, by their deadline at
// the latest. Shared by the version check and the interest refresh.
#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QString>
#include <functional>
#include <optional>

namespace servicioweb {

// A reachability check: true when the page answered within `plazo`
// milliseconds with a status of 200-299 or 405.
void Comprobar(const QString &direccion, qint64 plazo, std::function<void(bool)> fin);
// A POST of the envelope: the body of a complete 2xx answer of at most
// kTopeRespuesta bytes within the POST's wait, or nothing.
void Publicar(const QString &servicio, const QString &accion, const QString &sobre,
              std::function<void(std::optional<QByteArray>)> fin);
// The reachability check and the POST of VersionActual: the twelve-digit
// stamp, or "".
void PedirVersion(std::function<void(QString)> fin);
// How long the update check and the interest refresh wait for the
// reachability check, in milliseconds.
int EsperaAlcance();
// True while an interest refresh is under way.
bool RefrescoEnCurso();

// Runs a request and waits for its end, dispatching events.
template <typename T, typename Pedir>
T EsperarFin(Pedir pedir) {
  std::optional<T> res;
  QEventLoop bucle;
  pedir([&](T r) {
    res = std::move(r);
    bucle.quit();
  });
  while (!res) bucle.exec();  // every request ends, by its deadline at the latest
  return std::move(*res);
}

}  // namespace servicioweb
