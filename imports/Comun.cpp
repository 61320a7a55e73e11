#include "imports/Comun.h"

#include "core/NominaDeDeclaracion.h"
#include "core/Transaccion.h"
#include "platform/db/PorFilas.h"
#include "platform/db/Recordset.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace importaciones {

namespace {

QString ClaveFamiliar(const QVariant &cuil, const QVariant &documento) {
  if (db::SinValor(cuil) || db::SinValor(documento)) return QString();
  return cuil.toString().trimmed().toUpper() + '|' + QString::number(qint64(numeros::ANumero(documento)));
}

}  // namespace

int SiguienteSecuencia(SvrDatos &svr, const QString &cuit, const QString &periodo) {
  db::Recordset d = svr.ObtenerRecordset(
      "SELECT MAX(Secuencia) FROM DeclaracionesJuradas WHERE CUIT = ? AND Periodo = ?", false,
      db::adCmdText, QVariantList{cuit, periodo});
  if (d.Eof() || db::SinValor(d.Value(0))) return 0;
  return int(numeros::ANumero(d.Value(0))) + 1;
}

QString RechazoSecuencia(const QString &cuit, const QString &periodo, int secuencia) {
  if (secuencia <= kSecuenciaMaxima) return QString();
  return QString("La empresa %1 ya tiene una declaración del período %2 con la secuencia %3: "
                 "no se puede agregar otra.")
      .arg(cuit, periodo)
      .arg(kSecuenciaMaxima);
}

QString RechazoCuilRepetido(const QStringList &cuils) {
  QSet<QString> vistos;
  for (const QString &c : cuils) {
    const QString cuil = c.trimmed().toUpper();
    if (vistos.contains(cuil))
      return QString("El archivo tiene dos empleados con el CUIL %1: no se importó nada.").arg(cuil);
    vistos.insert(cuil);
  }
  return QString();
}

QString RechazoCuilRepetido(const std::function<void(const std::function<void(const QVariant &)> &)> &recorrer) {
  auto clave = [](const QVariant &cuil) { return qHash(cuil.toString().trimmed().toUpper()); };
  std::vector<size_t> claves;
  recorrer([&](const QVariant &cuil) { claves.push_back(clave(cuil)); });
  std::sort(claves.begin(), claves.end());
  QSet<size_t> repetidas;
  for (size_t i = 1; i < claves.size(); ++i)
    if (claves[i] == claves[i - 1]) repetidas.insert(claves[i]);
  if (repetidas.isEmpty()) return QString();
  claves = {};
  QStringList candidatos;
  recorrer([&](const QVariant &cuil) {
    if (repetidas.contains(clave(cuil))) candidatos << cuil.toString();
  });
  return RechazoCuilRepetido(candidatos);
}

void AgregarCabecera(SvrDatos &svr, const QString &cuit, const QString &periodo, int secuencia) {
  svr.Ejecutar("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES (?, ?, ?)", db::adCmdText,
               QVariantList{cuit, periodo, QVariant::fromValue(qint16(secuencia))});
}

db::Recordset LeerCabecera(SvrDatos &svr, const QString &cuit, const QString &periodo, int secuencia) {
  return svr.ObtenerRecordset("SELECT * FROM DeclaracionesJuradas WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?",
                              false, db::adCmdText, QVariantList{cuit, periodo, QVariant::fromValue(qint16(secuencia))});
}

ResultadoImportacion ImportarEnTransaccion(SvrDatos &svr, const QString &cuit, const QString &periodo,
                                           progreso::Progreso &avance, const std::function<QString(int)> &pasos) {
  ResultadoImportacion r;
  try {
    Transaccion t(svr);
    const int secuencia = SiguienteSecuencia(svr, cuit, periodo);
    r.mensaje = pasos(secuencia);
    if (!r.mensaje.isEmpty()) return r;
    t.Confirmar();
    r.importada = true;
    r.secuencia = secuencia;
    r.mensaje = QString::fromUtf8(kMsgProcesoFinalizado);
  } catch (const std::exception &e) {
    avance.Paso(kPasoEmpresa, false);
    avance.Paso(kPasoEmpleados, false);
    avance.Valor(0);
    r.mensaje = nominadj::MensajeFallaNomina(e, "No se pudo importar la declaración jurada; no se grabó nada. ");
  }
  return r;
}

FamiliaresGuardados::FamiliaresGuardados(SvrDatos &svr) : svr_(svr) {
  svr.Conectar();
  db::LecturaPorFilas k(svr.Conexion(), "SELECT CUILTitular, NroDocumento FROM Familiares");
  while (k.Siguiente()) {
    const QString clave = ClaveFamiliar(k.Fila().Value(0), k.Fila().Value(1));
    if (!clave.isEmpty()) hashes_.insert(qHash(clave));
  }
}

FamiliaresGuardados::~FamiliaresGuardados() = default;

bool FamiliaresGuardados::Anotar(const QVariant &cuilTitular, const QVariant &documento) {
  const QString clave = ClaveFamiliar(cuilTitular, documento);
  if (clave.isEmpty()) return true;
  const size_t h = qHash(clave);
  if (hashes_.contains(h) && Guardado(clave, cuilTitular, documento)) return false;
  hashes_.insert(h);
  pendientes_.insert(clave);
  return true;
}

// Whether a member of key `clave` is stored: by the index of holder and
// document first, then, for a stored key written otherwise (blanks around
// the CUIL), among every member.
bool FamiliaresGuardados::Guardado(const QString &clave, const QVariant &cuilTitular, const QVariant &documento) {
  if (pendientes_.contains(clave)) return true;
  const QVariantList valores{cuilTitular.toString().trimmed().toUpper(), qint64(numeros::ANumero(documento))};
  if (!porClave_) {
    porClave_ = std::make_unique<db::LecturaPorFilas>(
        svr_.Conexion(), "SELECT CUILTitular, NroDocumento FROM Familiares WHERE CUILTitular = ? AND NroDocumento = ?",
        valores);
  } else {
    porClave_->Reiniciar(valores);
  }
  bool hallado = false;
  while (!hallado && porClave_->Siguiente())
    hallado = ClaveFamiliar(porClave_->Fila().Value(0), porClave_->Fila().Value(1)) == clave;
  porClave_->Reiniciar(valores);  // no statement left half-read
  if (hallado) return true;
  db::LecturaPorFilas todos(svr_.Conexion(), "SELECT CUILTitular, NroDocumento FROM Familiares");
  while (todos.Siguiente())
    if (ClaveFamiliar(todos.Fila().Value(0), todos.Fila().Value(1)) == clave) return true;
  return false;
}

}  // namespace importaciones
