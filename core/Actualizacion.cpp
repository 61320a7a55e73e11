// ActualizarBaseDatos: the group of numbered steps for the stored Version,
// then this program's own steps, then the running version's stamp. Each step
// and what it records run in one transaction.
#include "Actualizacion.h"
#include "BaseDelPrograma.h"
#include "Entorno.h"
#include "NominaDeDeclaracion.h"
#include "SvrDatos.h"
#include "Transaccion.h"
#include "platform/db/Ado.h"
#include "platform/mensajes/Mensajes.h"

#include <QVariantList>

namespace actualizacion {
namespace {

struct PasoNumerado {
  bool (*correr)();
  const char *version;      // stored after the step; nullptr: nothing stored
  const char *versionAFIP;  // stored with it; nullptr: untouched
};

struct Grupo {
  bool aviso = false;
  std::vector<PasoNumerado> pasos;
};

Grupo GrupoPara(const QString &v) {
  const PasoNumerado p3{ActualizarVersion010003, "010003", nullptr};
  const PasoNumerado p4{ActualizarVersion010004, "010004", nullptr};
  const PasoNumerado p5{ActualizarVersion010005, "010005", nullptr};
  const PasoNumerado p7{ActualizarVersion010007, "010007", nullptr};
  if (v == "010001") return {true, {{ImportarTablasAFIP, "010002", nullptr}, p3, p4, p5, p7}};
  if (v == "010002") return {false, {p3, p4, p5, p7}};
  if (v == "010003") return {false, {p4, p5, p7}};
  if (v == "010004") return {false, {p5, p7}};
  if (v == "010005") return {false, {p7}};
  if (v == "010007") return {false, {{ActualizarVersion010008, "010008", nullptr}}};
  if (v == "010008") return {false, {{ActualizarVersion010009, "010009", "32"}}};
  if (v == "010009") return {false, {{ActualizarVersion010010, "010010", "33"}}};
  if (v == kUltimaVersion) return {};
  // Any other value (empty, Null, "010006"): the reload, then "010003".
  return {true, {{ImportarTablasAFIP, nullptr, nullptr}, p3}};
}

void Observar() {
  if (ObservadorPasos()) ObservadorPasos()();
}

bool Imposible() {
  ui::MsgBox(kMsgImposible);
  return false;
}

// The stored Version trimmed; false when Parametros has no row.
bool LeerVersion(QString *version) {
  db::Recordset rs = gSvrDatos().ObtenerRecordset("SELECT Version FROM Parametros", false, db::adCmdText);
  if (rs.RecordCount() == 0) return false;
  rs.MoveFirst();
  const QVariant v = rs.Value(0);
  *version = db::SinValor(v) ? QString() : v.toString().trimmed();
  return true;
}

int LeerCuentaPropia() {
  db::Recordset rs = gSvrDatos().ObtenerRecordset("PRAGMA user_version", false, db::adCmdText);
  rs.MoveFirst();
  return rs.Value(0).toInt();
}

// A numbered step and the Version it reaches, in one transaction. False when
// the step failed (it showed its message); a failed commit throws.
bool CorrerPaso(const PasoNumerado &p) {
  SvrDatos &svr = gSvrDatos();
  Transaccion t(svr);
  if (!p.correr()) return false;
  if (p.version && p.versionAFIP)
    svr.Ejecutar("UPDATE Parametros SET Version = ?, versionAFIP = ?", db::adCmdText,
                 QVariantList{QString::fromLatin1(p.version), QString::fromLatin1(p.versionAFIP)});
  else if (p.version)
    svr.Ejecutar("UPDATE Parametros SET Version = ?", db::adCmdText, QString::fromLatin1(p.version));
  t.Confirmar();
  Observar();
  return true;
}

bool CorrerPasosPropios(int desde) {
  SvrDatos &svr = gSvrDatos();
  const std::vector<PasoPropio> &pasos = PasosPropios();
  for (size_t i = size_t(desde); i < pasos.size(); ++i) {
    Transaccion t(svr);
    pasos[i].aplicar(svr);
    svr.Ejecutar(QString("PRAGMA user_version = %1").arg(i + 1), db::adCmdText);
    t.Confirmar();
    Observar();
  }
  return true;
}

bool Actualizar() {
  SvrDatos &svr = gSvrDatos();
  QString version;
  if (!LeerVersion(&version)) return Imposible();
  // A later step than the last one this program knows, or more own steps:
  // a newer program's file, left as it is.
  const int cuenta = LeerCuentaPropia();
  const QString masNueva =
      basedatos::MensajeMasNueva("La base de datos", version, cuenta, int(PasosPropios().size()));
  if (!masNueva.isEmpty()) {
    ui::MsgBox(masNueva, ui::vbCritical, kTituloActualizacion);
    return false;
  }
  const Grupo g = GrupoPara(version);
  if (g.aviso) ui::MsgBox(kMsgNecesitaActualizar, ui::vbInformation, kTituloActualizacion);
  for (const PasoNumerado &p : g.pasos) {
    if (!CorrerPaso(p)) return Imposible();
  }
  // This program's own steps follow the last numbered one.
  if (!LeerVersion(&version)) return Imposible();
  if (version == kUltimaVersion && !CorrerPasosPropios(cuenta)) return Imposible();
  Transaccion t(svr);
  // The roster's guard, once the file has it: another program may have
  // dropped a trigger, which comes back as shipped.
  if (LeerCuentaPropia() >= kCuentaGuardaNomina) nominadj::ReponerDisparadores(svr);
  svr.Ejecutar("UPDATE Parametros SET versionSistema = ?", db::adCmdText, gEntorno().Version);
  t.Confirmar();
  return true;
}

}  // namespace

std::function<void()> &ObservadorPasos() {
  static std::function<void()> o;
  return o;
}

bool ActualizarBaseDatos() {
  SvrDatos &svr = gSvrDatos();
  bool hecho = false;
  try {
    hecho = Actualizar();
  } catch (const db::DbError &) {
    // A failed commit (disk full, file locked) or a failed own step: nothing
    // of that step is in the file.
    hecho = Imposible();
  }
  svr.Desconectar();
  return hecho;
}

}  // namespace actualizacion
