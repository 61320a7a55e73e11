#include "ActualizacionDJ.h"

#include "core/Entorno.h"
#include "core/NominaDeDeclaracion.h"
#include "core/SvrDatos.h"
#include "core/Transaccion.h"
#include "declarations/ModeloDJ.h"
#include "platform/db/Ado.h"
#include "platform/db/Recordset.h"
#include "platform/mensajes/Mensajes.h"

namespace versiondj {

using declaraciones::ModeloDJ;
using periodosdj::TramoDJ;
using periodosdj::VentanaDJ;
namespace r = rutinas;

namespace {

// The chain of catch-ups: each member with its stamp, oldest first.
const RutinaDePaso kCadena[] = {
    {&r::RecalcularExtraordinario2008, "000500000000", false},
    {&r::RecalcularLey26474, "000600000000", false},
    {&r::RecalcularAumentoSalario, "000700000000", false},
    {&r::RecalcularAumentoSalario3, "000800000000", false},
    {&r::RecalcularEmpleadosDJ, "001000000000", false},
    {&r::RecalcularEmpleadosDJ2, "001100000000", false},
    {&r::RecalcularEmpleadosDJ3, "001200000000", false},
    {&r::RecalcularEmpleadosDJ4, "001300000000", false},
    {&r::RecalcularEmpleadosDJ5, "001400000000", false},
    {&r::RecalcularDecreto665, "001500000000", false},
    {&r::RecalcularAcuerdo223, "001700000000", false},
    {&r::RecalcularEmpleadosDJ6, "001900000000", false},
};

// Chain members 1 to n, then an untested routine when there is one.
QList<RutinaDePaso> Rutinas(int n, const Rutina *sinPrueba = nullptr, const char *sello = nullptr) {
  QList<RutinaDePaso> l(std::begin(kCadena), std::begin(kCadena) + n);
  if (sinPrueba) l.append({sinPrueba, sello, true});
  return l;
}

TramoDJ Periodos(periodosdj::ExtremoDJ desde, periodosdj::ExtremoDJ hasta, bool excluido = false) {
  return {VentanaDJ::PasoDeVersion, desde, hasta, excluido};
}

QList<PasoVersion> ArmarPasos() {
  const QString web = QStringLiteral("visite las novedades en la pagina web");
  return {
      {"000500000000", Periodos("2008/05", "2008/08"),
       Rutinas(0, &r::RecalcularExtraordinario2008, "000500000000"), true,
       {"Porcentaje Art.55: 0.3 % -> 1.0 %", "Importe Aporte Extraordinario"}},
      {"000600000000", Periodos("2009/02", "2009/06"),
       Rutinas(1, &r::RecalcularLey26474, "000600000000"), false,
       {"Ley Nº 26.474 (Aporte y Contribuciones Obra Social)",
        "Decreto 10/2009 (Redistribución ANSSAL)"}},
      {"000600050000", Periodos("2009/07", "2009/09"),
       Rutinas(2, &r::RecalcularAumentoSalario, "000600050000"), false,
       {"Resolución 779/09 (Aporte Extraordinario)"}},
      {"000700000000", Periodos("2010/05", "2011/02"),
       Rutinas(3, &r::RecalcularAumentoSalario2, "000700000000"), false,
       {"Expediente 1.380.094/10 (Aporte Extraordinario $100)"}},
      {"000800000000", Periodos("2011/04", "2012/03", true), Rutinas(4), false,
       {"Expediente 1.432.284/11 (Asignaciones no remunerativas)"}},
      {"001000000000", Periodos("2012/07", "2013/07", true), Rutinas(5), false,
       {"Expediente 1.518.947/12 (Aporte Especial JULIO 2012)"}},
      {"001100000000", Periodos("2013/07", "2014/07", true), Rutinas(6), false,
       {"Acuerdo Salarial Exp. Nº1568674/13 (01/07/2013)(Aporte solidario)"}},
      {"001200000000", Periodos("2014/07", "2015/07", true), Rutinas(7), false,
       {"Acuerdo Salarial Exp. Nº 1.621.552/14 (10/07/2014)", "Art 55 (2%)",
        "Aporte solidario  2%",
        "Si ya realizó deposito con la version 11, genere las boletas de DIF 55 ", web}},
      {"001300000000", Periodos("2014/07", ""), Rutinas(8), false,
       {"Acuerdo Salarial Exp. Nº 1674533/15 (23/07/2014)", "Art 57 (3%)",
        "Aporte solidario  2%", "Si ya realizó deposito con la version 12", web}},
      {"001400000000", Periodos("2017/01", ""), Rutinas(9), false,
       {"Acuerdo Salarial Exp. Nº 174229/16 (14/12/2016)", "Aporte solidario  3%",
        "Si ya realizó deposito con la version 13", web}},
      {"001500000000", Periodos("2019/10", ""), Rutinas(10), false,
       {"Aporte dto 665/19   9%", "Si ya realizó deposito con la version 14",
        "solo debe depositar la nueva boleta, mas informacion en la pagina web"}},
      {"001700000000", Periodos("2020/04", ""), Rutinas(11), false,
       {"Aporte Acuerdo ZUR-BRUSA  ART 223 LCT",
        "solo debe realizar nuevamente la presentación si se encuentra dentro del acuerdo, más "
        "información en la pagina web"}},
      {"001900000000", Periodos("2025/05", ""), Rutinas(12), false,
       {"Aporte Solidario 2.5%",
        "solo debe realizar nuevamente la presentación, más información en la pagina web"}},
  };
}

void Observar(const QString &que) {
  if (ObservadorActualizacion()) ObservadorActualizacion()(que);
}

// The current declaration's stamp.
QVariant Sello(ModeloDJ &m) { return m.rsDeclaraciones().Value(QStringLiteral("vTDJ")); }

bool SelloMenor(const QVariant &sello, const QString &tope) {
  return !db::SinValor(sello) && sello.toString() < tope;
}

// After a failed save: the form's row drops what the database does not hold
// (a rolled-back save leaves it pending again) and stays current.
void Descartar(ModeloDJ &m, int posicion) {
  m.rsDeclaraciones().CancelBatch();
  if (posicion >= 1) m.rsDeclaraciones().SetAbsolutePosition(posicion);
}

// The last routine the current upgrade saved, nested runs included
// (nullptr: none yet); the outermost run starts it afresh and names it when
// it reports an error.
const Rutina *gUltimaRutina = nullptr;

// Runs one routine and saves the stamp it earns (and, for a step's last
// routine, the step's totals) in one transaction. On a failure nothing of it
// stays, in the database nor pending in the form's row.
void EjecutarRutina(ModeloDJ &m, const RutinaDePaso &rp, const QString &periodo, qint16 secuencia,
                    bool conTotales) {
  SvrDatos &svr = m.Servidor();
  const int posicion = m.Actual();
  bool avisar = false;
  try {
    Transaccion t(svr);
    nominadj::ControlarDeclaracion(svr, m.Cuit(), periodo, secuencia);
    avisar = RecalcularNomina(svr, rp.rutina->cambio, m.Cuit(), periodo, secuencia);
    m.rsDeclaraciones().SetValue(QStringLiteral("vTDJ"), QString::fromLatin1(rp.sello));
    m.GrabarFila();
    if (conTotales) m.GrabarTotales();
    t.Confirmar();
  } catch (...) {
    Descartar(m, posicion);
    throw;
  }
  gUltimaRutina = rp.rutina;
  Observar(QStringLiteral("rutina ") + QString::fromLatin1(rp.rutina->nombre));
  if (avisar) AvisarFinalizado();
}

// One applying step: its message, its routines and its totals, after which
// the declaration is shown again (which may take up the next step).
void AplicarPaso(ModeloDJ &m, const PasoVersion &paso, const QString &periodo, qint16 secuencia) {
  ui::MsgBox(MensajePaso(paso), ui::vbInformation);
  bool totales = false;
  for (int i = 0; i < paso.rutinas.size(); ++i) {
    const RutinaDePaso &rp = paso.rutinas[i];
    if (!rp.sinPrueba && !SelloMenor(Sello(m), QString::fromLatin1(rp.sello))) continue;
    totales = i == paso.rutinas.size() - 1;
    EjecutarRutina(m, rp, periodo, secuencia, totales);
  }
  if (!totales) m.GrabarTotales();
  Observar(QStringLiteral("totales"));
  m.MostrarDeclaracion(m.Actual());
}

void EtapaFinal(ModeloDJ &m) {
  const QString version = gEntorno().Version;
  const QVariant sello = Sello(m);
  if (!db::SinValor(sello) && sello.toString() >= version) return;
  const int posicion = m.Actual();
  m.rsDeclaraciones().SetValue(QStringLiteral("vTDJ"), version);
  try {
    m.GrabarFila();
  } catch (...) {
    Descartar(m, posicion);
    throw;
  }
}

// The head of the message of an upgrade stopped by an error, before the
// error's text: the last routine completed and saved with its stamp, or
// that nothing changed.
QString MensajeActualizacionDetenida(const Rutina *ultima) {
  const QString inicio = QStringLiteral("No se pudo actualizar la declaración a la versión del programa; ");
  const QString estado = ultima ? QStringLiteral("queda como la dejó la última rutina completa, %1.")
                                      .arg(QString::fromLatin1(ultima->nombre))
                                : QStringLiteral("queda como estaba.");
  return inicio + estado + QStringLiteral("\r\n\r\n");
}

// How deep the upgrade is nested in itself (a step's totals show the
// declaration again, which upgrades it further): only the outermost run
// reports an error, and every run stops at it.
int gProfundidad = 0;

struct Nivel {
  Nivel() { ++gProfundidad; }
  ~Nivel() { --gProfundidad; }
  Nivel(const Nivel &) = delete;
  Nivel &operator=(const Nivel &) = delete;
};

}  // namespace

const QList<PasoVersion> &PasosVersion() {
  static const QList<PasoVersion> pasos = ArmarPasos();
  return pasos;
}

QString MensajePaso(const PasoVersion &paso) {
  const QString cabecera =
      paso.cabeceraPrimera
          ? QStringLiteral("La DDJJ esta Creada con una Versión anterior, se actualizará ")
          : QStringLiteral("La DDJJ esta creada con una versión anterior, se actualizará ");
  QStringList lineas{cabecera, QStringLiteral("Modificaciones :  "), QString()};
  lineas += paso.lineas;
  return lineas.join(QStringLiteral("\r\n"));
}

std::function<void(const QString &)> &ObservadorActualizacion() {
  static std::function<void(const QString &)> o;
  return o;
}

void ActualizarVersionDJ(const QString &periodo, qint16 secuencia, ModeloDJ &m) {
  Nivel nivel;
  if (gProfundidad == 1) gUltimaRutina = nullptr;
  try {
    for (const PasoVersion &paso : PasosVersion()) {
      if (!SelloMenor(Sello(m), QString::fromLatin1(paso.sello)) || !paso.periodos.Contiene(periodo))
        continue;
      AplicarPaso(m, paso, periodo, secuencia);
    }
    EtapaFinal(m);
  } catch (const std::exception &e) {
    if (gProfundidad > 1) throw;
    ui::MsgBox(nominadj::MensajeFallaNomina(e, MensajeActualizacionDetenida(gUltimaRutina)), ui::vbCritical);
  }
}

}  // namespace versiondj
