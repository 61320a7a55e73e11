/*
 * Answers the roster's period questions by testing the period against the named windows of
 * periodosdj, one window per rule, and keeps no state of its own. DisenoDelPeriodo and
 * RotulosDelPeriodo build tab 1's layout and rate captions. PosicionDeCodigo and CodigoDePosicion
 * translate between a stored code and a drop-down position, each undoing the other for the list's
 * own codes. EntradasDeCampos and CargarEntradas feed the calculator from a row's fields, and the
 * last functions sum and format amounts.
 */
#include "ReglasEmpleados.h"

#include "calculator/CalcularAportes.h"
#include "calculator/RemuneracionMinima.h"
#include "calculator/PeriodosDJ.h"
#include "platform/valores/Numeros.h"
#include "platform/db/Recordset.h"

#include <initializer_list>

namespace empleados {

namespace {

bool En(periodosdj::VentanaDJ ventana, const QString &p) { return periodosdj::En(ventana, p); }

}  // namespace

DisenoPeriodo DisenoDelPeriodo(const QString &p) {
  using periodosdj::VentanaDJ;
  DisenoPeriodo d;
  d.rotuloBaseOS = "Rem. Imponible Obra Social :";
  d.rotuloDecreto = "Rem.Dto. 1273/2641:";
  // The steps run in this order, later ones overriding earlier ones.
  if (En(VentanaDJ::BaseOSComoZUR, p)) {
    // Where the health-fund base doubles as the union base, the union field is hidden and the
    // health-fund caption names both.
    d.zurVisible = false;
    d.rotuloBaseOS = "Rem. Imponible OS /ZUR :";
  }
  // Field 9 starts off in every period, and only the extraordinary steps below turn it on.
  d.campo9 = false;
  // Outside the decree window the decree amount and field 34 start hidden, and a later matching
  // window can show them again.
  if (!En(VentanaDJ::NominaDecreto, p)) {
    d.decretoVisible = false;
    d.campo34 = false;
  }
  // Shows field 34 under the caption, while extraordinario shows field 9 but leaves campo34 as it
  // stands, so both fields stay on when a decree window and an extraordinary window overlap. The
  // last matching call's caption wins.
  auto decreto = [&d](const char *rotulo) {
    d.decretoVisible = true;
    d.campo34 = true;
    d.rotuloDecreto = rotulo;
  };
  auto extraordinario = [&d](const char *rotulo) {
    d.decretoVisible = true;
    d.campo9 = true;
    d.rotuloDecreto = rotulo;
  };
  if (En(VentanaDJ::NominaZurBrusa, p)) decreto("No Remumerativo Acuerdo ZUR-BRUSA:");
  if (En(VentanaDJ::NominaDnu665, p)) decreto(" DNU 665/2019:");
  if (En(VentanaDJ::NominaRemExtraordinaria, p)) extraordinario("Rem.Extraordinaria:");
  if (En(VentanaDJ::NominaAsigNoRemunerativa, p)) extraordinario("Asig.No.Remumerativa:");
  if (En(VentanaDJ::NominaExpediente2012, p)) extraordinario(" Exp 1.518.947/12: ");

  // Only the first matching contribution window counts. It then hides field 34 and shows field 9
  // under its caption, overriding every earlier step.
  const char *aporte = nullptr;
  if (En(VentanaDJ::NominaAporteExp2008, p))
    aporte = "Aporte Extraordinario: Exp.1267214/08";
  else if (En(VentanaDJ::NominaAporteRes2009, p))
    aporte = "Aporte Extraordinario: Res.779/09";
  else if (En(VentanaDJ::NominaAporteExp2005, p))
    aporte = "Aporte Extraordinario: Exp.1109343/05";
  else if (En(VentanaDJ::NominaAporteRes2006, p))
    aporte = "Aporte Extraordinario: Res.435/06";
  if (aporte) {
    d.campo34 = false;
    extraordinario(aporte);
  }
  return d;
}

RotulosTasas RotulosDelPeriodo(const QString &p) {
  using periodosdj::VentanaDJ;
  RotulosTasas r;
  // The first matching window wins, and a period in neither falls back to the last rate. For
  // example, a period in both Art. 55 windows gets the 0,3 % caption.
  if (En(VentanaDJ::RotuloArt55Al03, p)) r.art55 = "Contribución Art. 55 (0,3 %) :";
  else if (En(VentanaDJ::RotuloArt55Al1, p)) r.art55 = "Contribución Art. 55 (1 %) :";
  else r.art55 = "Contribución Art. 55 (2 %) :";
  if (En(VentanaDJ::RotuloArt58Al15, p)) r.art58 = "Contribución Art. 58 (1,5 %) :";
  else if (En(VentanaDJ::RotuloArt58Al25, p)) r.art58 = "Contribución Art. 58 (2,5 %) :";
  else r.art58 = "Contribución Art. 58 (3,5 %) :";
  r.art57 = En(VentanaDJ::RotuloArt57Al25, p) ? "Aporte Art. 57 (2,5 %) :" : "Aporte Art. 57 (3,0 %) :";
  return r;
}

bool ExtraordinarioEnAlta(const QString &p) { return En(periodosdj::VentanaDJ::ExtraordinarioEnAlta, p); }

bool ExtraordinarioPorJornada(const QString &p) {
  return ExtraordinarioEnAlta(p) || En(periodosdj::VentanaDJ::NominaAporteRes2009, p);
}

bool BaseMinimaPorJornada(const QString &p) { return En(periodosdj::VentanaDJ::BaseMinimaPorJornada, p); }
bool AumentoCalculado(const QString &p) { return En(periodosdj::VentanaDJ::AumentoCalculado, p); }
bool DecretoCalculado(const QString &p) { return En(periodosdj::VentanaDJ::DecretoCalculado, p); }
bool BaseOSComoZUR(const QString &p) { return En(periodosdj::VentanaDJ::BaseOSComoZUR, p); }

bool AcuerdoEspecial(const QString &cuit, const QString &periodo) {
  // The CUIT is compared as whole text, so it must match the constant exactly, dashes included.
  return cuit == QLatin1String(kCuitEmpleadorEspecial) &&
         En(periodosdj::VentanaDJ::Expediente, periodo);
}

// ---------------------------------------------------------------------------

int PosicionDeCodigo(const ListaCombo &lista, const QVariant &codigo) {
  // Codes compare as numbers: "01" and 1 both find a key 1. With an empty item, the key at index 2
  // answers 3. Null keys are skipped.
  if (db::SinValor(codigo)) return kSinSeleccion;
  const double buscado = numeros::ANumero(codigo);
  // -1 is "none": the empty item.
  if (lista.itemVacio && buscado == -1) return 0;
  for (int i = 0; i < lista.claves.size(); ++i)
    if (!db::SinValor(lista.claves[i]) && numeros::ANumero(lista.claves[i]) == buscado)
      return lista.itemVacio ? i + 1 : i;
  return kCodigoAjeno;
}

// The reverse of PosicionDeCodigo: with an empty item, position 0 gives -1 and position 3 gives
// claves[2]. A negative position or one past the end gives an invalid QVariant.
QVariant CodigoDePosicion(const ListaCombo &lista, int posicion) {
  if (posicion < 0) return QVariant();
  if (lista.itemVacio) {
    if (posicion == 0) return -1;
    --posicion;
  }
  if (posicion >= lista.claves.size()) return QVariant();
  return lista.claves[posicion];
}

QString TextoCodigoAjeno(const QVariant &codigo) {
  return "código " + numeros::Texto(numeros::ANumero(codigo));
}

// ---------------------------------------------------------------------------

EntradasAportes EntradasDeCampos(const CamposAportes &f, const QString &periodo) {
  EntradasAportes e;
  e.actividad = f.actividad;
  e.condicion = static_cast<quint8>(numeros::Val(f.condicion));
  e.adherentes = static_cast<qint16>(numeros::Val(f.adherentes));
  e.obraSocial = f.obraSocial;
  e.incapacitado = f.incapacitado;
  e.monotributo = f.monotributo ? 1 : 0;
  e.sindicato = f.sindicato;
  e.baseOS = f.baseOS;
  // The form's own step: before 2009/02 the health-fund base is also the
  // union base.
  e.baseZUR = BaseOSComoZUR(periodo) ? f.baseOS : f.baseZUR;
  e.decreto = f.decreto;
  e.adicional = f.adicional;
  return e;
}

void CargarEntradas(CalcularAportes &c, const CamposAportes &f, const QString &periodo) {
  // I_Korvel is written after the shared mapping, since only the form's fields supply it.
  CargarEntradas(c, EntradasDeCampos(f, periodo), periodo);
  c.I_Korvel = f.korvel;
}

SumaAFIP SumarPartesAFIP(const QList<double> &partes, double noRemunerativo, bool mediaJornada,
                         double valor50, const QString &periodo) {
  SumaAFIP r;
  // With parts 1000 and 200 and a non-remunerative 300, S is 1200 and T is 1500. X is S unless
  // half-day: valor50 2.5 keeps 2.5, while 1 or less takes the reference remuneration.
  for (double p : partes) r.S += p;
  r.T = noRemunerativo + r.S;
  r.X = r.S;
  if (mediaJornada) r.X = valor50 > 1 ? valor50 : SacaRemuneracionMinima(periodo);
  return r;
}

QString TextoAporte(const QVariant &valor) {
  return db::SinValor(valor) ? QString() : numeros::Importe(numeros::ANumero(valor));
}

QString TextoTotalCOS(const QVariant &cos, const QVariant &imp1273, const QVariant &adicional) {
  // A Null part gives empty text, never a partial sum.
  if (db::SinValor(cos) || db::SinValor(imp1273) || db::SinValor(adicional)) return QString();
  return numeros::Importe(numeros::ANumero(cos) + numeros::ANumero(imp1273) +
                          numeros::ANumero(adicional));
}

}  // namespace empleados
