#include "ReglasEmpleados.h"

#include "calculator/CalcularAportes.h"
#include "calculator/Periodos.h"
#include "calculator/RemuneracionMinima.h"
#include "core/Numeros.h"
#include "platform/db/Recordset.h"

#include <initializer_list>

using namespace periodos;

namespace empleados {

namespace {

bool UnoDe(const QString &p, std::initializer_list<const char *> periodos) {
  for (const char *x : periodos)
    if (Igual(p, x)) return true;
  return false;
}

bool Despues(const QString &p, const char *limite) { return Comparar(p, limite) > 0; }

}  // namespace

DisenoPeriodo DisenoDelPeriodo(const QString &p) {
  DisenoPeriodo d;
  d.rotuloBaseOS = "Rem. Imponible Obra Social :";
  d.rotuloDecreto = "Rem.Dto. 1273/2641:";
  // The steps run in this order, later ones overriding earlier ones.
  if (Antes(p, "2009/02")) {
    d.zurVisible = false;
    d.rotuloBaseOS = "Rem. Imponible OS /ZUR :";
  }
  d.campo9 = false;
  if (!(Hasta(p, "2004/02") || UnoDe(p, {"2005/07", "2006/07", "2006/08", "2006/09", "2006/10"}))) {
    d.decretoVisible = false;
    d.campo34 = false;
  }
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
  if (Entre(p, "2020/04", "2021/06")) decreto("No Remumerativo Acuerdo ZUR-BRUSA:");
  if (UnoDe(p, {"2019/10", "2019/12", "2020/01"})) decreto(" DNU 665/2019:");
  if (Despues(p, "2010/04") && Antes(p, "2011/03")) extraordinario("Rem.Extraordinaria:");
  if (Desde(p, "2011/04") && Antes(p, "2012/03")) extraordinario("Asig.No.Remumerativa:");
  if (Igual(p, "2012/07")) extraordinario(" Exp 1.518.947/12: ");

  const char *aporte = nullptr;
  if (UnoDe(p, {"2008/05", "2008/06", "2008/07", "2008/08"}))
    aporte = "Aporte Extraordinario: Exp.1267214/08";
  else if (Entre(p, "2009/07", "2009/09"))
    aporte = "Aporte Extraordinario: Res.779/09";
  else if (Igual(p, "2005/07"))
    aporte = "Aporte Extraordinario: Exp.1109343/05";
  else if (UnoDe(p, {"2006/07", "2006/08", "2006/09", "2006/10"}))
    aporte = "Aporte Extraordinario: Res.435/06";
  if (aporte) {
    d.campo34 = false;
    extraordinario(aporte);
  }
  return d;
}

RotulosTasas RotulosDelPeriodo(const QString &p) {
  RotulosTasas r;
  if (Antes(p, "2008/05")) r.art55 = "Contribución Art. 55 (0,3 %) :";
  else if (Hasta(p, "2014/06")) r.art55 = "Contribución Art. 55 (1 %) :";
  else r.art55 = "Contribución Art. 55 (2 %) :";
  if (Hasta(p, "2012/07")) r.art58 = "Contribución Art. 58 (1,5 %) :";
  else if (Hasta(p, "2013/06")) r.art58 = "Contribución Art. 58 (2,5 %) :";
  else r.art58 = "Contribución Art. 58 (3,5 %) :";
  r.art57 = Hasta(p, "2015/06") ? "Aporte Art. 57 (2,5 %) :" : "Aporte Art. 57 (3,0 %) :";
  return r;
}

bool ExtraordinarioEnAlta(const QString &p) {
  return Entre(p, "2008/05", "2008/08") || Entre(p, "2010/05", "2011/02") ||
         Entre(p, "2011/04", "2012/02") || Igual(p, "2012/07");
}

bool ExtraordinarioPorJornada(const QString &p) {
  return ExtraordinarioEnAlta(p) || Entre(p, "2009/07", "2009/09");
}

bool BaseMinimaPorJornada(const QString &p) { return Desde(p, "2010/05"); }
bool AumentoCalculado(const QString &p) { return Desde(p, "2013/07"); }
bool DecretoCalculado(const QString &p) { return Antes(p, "2007/01"); }
bool BaseOSComoZUR(const QString &p) { return Antes(p, "2009/02"); }

bool AcuerdoEspecial(const QString &cuit, const QString &periodo) {
  return cuit == QLatin1String(kCuitEmpleadorEspecial) && Hasta(periodo, "2022/06");
}

// ---------------------------------------------------------------------------

int PosicionDeCodigo(const ListaCombo &lista, const QVariant &codigo) {
  if (db::SinValor(codigo)) return kSinSeleccion;
  const double buscado = numeros::ANumero(codigo);
  // -1 is "none": the empty item.
  if (lista.itemVacio && buscado == -1) return 0;
  for (int i = 0; i < lista.claves.size(); ++i)
    if (!db::SinValor(lista.claves[i]) && numeros::ANumero(lista.claves[i]) == buscado)
      return lista.itemVacio ? i + 1 : i;
  return kCodigoAjeno;
}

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
  CargarEntradas(c, EntradasDeCampos(f, periodo), periodo);
  c.I_Korvel = f.korvel;
}

SumaAFIP SumarPartesAFIP(const QList<double> &partes, double noRemunerativo, bool mediaJornada,
                         double valor50, const QString &periodo) {
  SumaAFIP r;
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
  if (db::SinValor(cos) || db::SinValor(imp1273) || db::SinValor(adicional)) return QString();
  return numeros::Importe(numeros::ANumero(cos) + numeros::ANumero(imp1273) +
                          numeros::ANumero(adicional));
}

}  // namespace empleados
