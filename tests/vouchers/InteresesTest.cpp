// The late-payment interest without windows: due dates, the 30/360 day
// count, the two worked examples over the shipped rates, the edges of the
// rate table, rows stored out of order, and inputs that cannot be computed.
#include "vouchers/Intereses.h"

#include "platform/valores/Numeros.h"
#include "core/SvrDatos.h"
#include "tests/support/Prueba.h"
#include "tests/vouchers/TasasPrueba.h"

#include <QDate>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace intereses;
using pruebaint::F;
using pruebaint::TasasEntregadas;

namespace {

DatosInteres Datos(const char *vto, double capital, const char *fechaCapital, const char *fechaPago) {
  DatosInteres d;
  d.vencimiento = F(vto);
  d.hayCapital = true;
  d.capital = capital;
  d.fechaCapital = F(fechaCapital);
  d.fechaPago = F(fechaPago);
  return d;
}

struct Linea {
  const char *desde, *hasta;
  double tasa, dias;
  const char *tipo;
  double importe;
  const char *texto;
};

void EsperarDetalle(const ResultadoInteres &r, const std::vector<Linea> &lineas) {
  ASSERT_EQ(r.detalle.size(), qsizetype(lineas.size()));
  for (size_t i = 0; i < lineas.size(); ++i) {
    const DetalleInteres &d = r.detalle[qsizetype(i)];
    SCOPED_TRACE(i);
    EXPECT_EQ(d.desde, F(lineas[i].desde));
    EXPECT_EQ(d.hasta, F(lineas[i].hasta));
    EXPECT_DOUBLE_EQ(d.tasa, lineas[i].tasa);
    EXPECT_EQ(d.Dias, lineas[i].dias);
    EXPECT_EQ(d.Tipo, lineas[i].tipo);
    EXPECT_DOUBLE_EQ(d.Importe, lineas[i].importe);
    EXPECT_EQ(d.Interes, lineas[i].texto);
  }
}

}  // namespace

TEST(Intereses, Vencimientos) {
  const struct {
    int anio, mes;
    const char *vto;
  } casos[] = {
      {2019, 1, "15/02/2019"},   // a Friday
      {2019, 5, "17/06/2019"},   // the 15th is a Saturday
      {2019, 8, "16/09/2019"},   // the 15th is a Sunday
      {2018, 12, "15/01/2019"},  // into the next year
      {2020, 1, "17/02/2020"},
  };
  for (const auto &c : casos) EXPECT_EQ(Vencimiento(c.anio, c.mes), F(c.vto)) << c.anio << "/" << c.mes;
  EXPECT_FALSE(Vencimiento(2019, 13).isValid());
  EXPECT_FALSE(Vencimiento(2019, 0).isValid());
}

TEST(Intereses, ContarDias360) {
  const struct {
    const char *inicio, *fin;
    int dias;
  } casos[] = {
      {"16/01/2019", "31/01/2019", 16},   // within a month the 31st counts
      {"16/01/2019", "28/02/2019", 43},   // February's end is not raised to 30
      {"01/03/2019", "31/03/2019", 31},
      {"01/07/2019", "31/12/2019", 180},
      {"31/01/2019", "01/03/2019", 32},   // a month-end start counts as the 30th
      {"28/02/2019", "31/03/2019", 31},
      {"31/01/2019", "31/01/2020", 361},  // equal month numbers: no month-end rule
      {"16/02/2018", "28/02/2019", 373},
      {"15/05/2019", "15/05/2019", 1},
      {"16/05/2019", "15/05/2019", 0},
      {"01/03/2019", "28/02/2019", -2},
  };
  for (const auto &c : casos)
    EXPECT_EQ(ContarDias360(F(c.inicio), F(c.fin)), c.dias) << c.inicio << " - " << c.fin;
}

TEST(Intereses, EjemploConAmbasFases) {
  const ResultadoInteres r =
      Calcular(TasasEntregadas(), Datos("15/02/2019", 1000, "31/05/2019", "31/07/2019"));
  ASSERT_EQ(r.estado, ResultadoInteres::Calculado);
  EsperarDetalle(r, {
                        {"01/01/2011", "28/02/2019", 0.1, 13, "Res", 13.00, "13,00"},
                        {"01/03/2019", "31/03/2019", 0.15, 31, "Res", 46.50, "46,50"},
                        {"01/04/2019", "30/06/2019", 0.1253333, 60, "Res", 75.20, "75,20"},
                        {"01/04/2019", "30/06/2019", 0.1253333, 30, "Cap", 5.06, "5,06"},
                        {"01/07/2019", "31/12/2019", 0.157666666, 31, "Cap", 6.58, "6,58"},
                    });
  EXPECT_DOUBLE_EQ(r.detalle[3].Capital, 134.7);  // the second phase runs on the first's total
  EXPECT_EQ(numeros::Texto(r.resarcitorios), "134,7");
  EXPECT_EQ(numeros::Texto(r.capitalizados), "11,64");
  EXPECT_EQ(numeros::Texto(r.Total()), "146,34");
}

TEST(Intereses, PagoAntesDeLaTasaSiguiente) {
  const ResultadoInteres r =
      Calcular(TasasEntregadas(), Datos("15/02/2019", 1000, "31/05/2019", "15/06/2019"));
  ASSERT_EQ(r.detalle.size(), 4);
  EXPECT_EQ(r.detalle[3].Tipo, "Cap");
  EXPECT_EQ(r.detalle[3].Dias, 15);
  EXPECT_DOUBLE_EQ(r.detalle[3].Importe, 2.53);
  EXPECT_EQ(numeros::Texto(r.Total()), "137,23");
}

// Days after the last rate period stop at its end; a first day of interest
// that no period holds gives no interest at all, and no message.
TEST(Intereses, FueraDeLaTablaDeTasas) {
  ResultadoInteres r = Calcular(TasasEntregadas(), Datos("15/02/2019", 1000, "31/05/2019", "14/12/2026"));
  ASSERT_EQ(r.detalle.size(), 5);
  EXPECT_EQ(r.detalle[4].Dias, 180);
  EXPECT_DOUBLE_EQ(r.detalle[4].Importe, 38.23);
  EXPECT_EQ(numeros::Texto(r.Total()), "177,99");

  // The second phase may find a period, but on a first phase of 0.
  for (const auto &[vto, capital, pago] :
       {std::tuple{"15/02/2003", "31/05/2005", "31/07/2005"},    // before the first period
        std::tuple{"17/02/2020", "31/05/2020", "31/07/2020"}}) {  // after the last
    r = Calcular(TasasEntregadas(), Datos(vto, 1000, capital, pago));
    EXPECT_EQ(r.estado, ResultadoInteres::Calculado) << vto;
    for (const DetalleInteres &d : r.detalle) {
      EXPECT_EQ(d.Tipo, "Cap") << vto;
      EXPECT_EQ(d.Importe, 0) << vto;
    }
    EXPECT_EQ(r.Total(), 0) << vto;
  }
}

TEST(Intereses, SinFaseCapitalizadaCuandoElPagoNoSigueAlCapital) {
  for (const char *pago : {"31/05/2019", "20/05/2019"}) {
    const ResultadoInteres r = Calcular(TasasEntregadas(), Datos("15/02/2019", 1000, "31/05/2019", pago));
    EXPECT_EQ(r.detalle.size(), 3) << pago;
    EXPECT_EQ(r.capitalizados, 0) << pago;
    EXPECT_EQ(numeros::Texto(r.Total()), "134,7") << pago;
  }
}

TEST(Intereses, DatosQueNoSeCalculan) {
  const struct {
    DatosInteres datos;
    ResultadoInteres::Estado estado;
  } casos[] = {
      // paid on the due date: not yet due; one day later it is
      {Datos("15/02/2019", 1000, "28/02/2019", "15/02/2019"), ResultadoInteres::NoVencido},
      {Datos("15/02/2019", 1000, "28/02/2019", "16/02/2019"), ResultadoInteres::Calculado},
      {Datos("15/02/2019", 1000, "15/02/2019", "31/07/2019"), ResultadoInteres::Calculado},
  };
  for (const auto &c : casos) EXPECT_EQ(Calcular(TasasEntregadas(), c.datos).estado, c.estado);

  // A capital paid before the due date would count negative days: refused
  // with the message the user is shown, the day before the due date too.
  for (const char *capital : {"31/01/2019", "14/02/2019"}) {
    try {
      Calcular(TasasEntregadas(), Datos("15/02/2019", 1000, capital, "31/07/2019"));
      ADD_FAILURE() << capital << " no fue rechazada";
    } catch (const db::DbError &e) {
      EXPECT_EQ(e.Description, kMsgFechaCapital) << capital;
    }
  }

  DatosInteres sinCapital = Datos("15/02/2019", 0, "31/05/2019", "31/07/2019");
  sinCapital.hayCapital = false;
  EXPECT_EQ(Calcular(TasasEntregadas(), sinCapital).estado, ResultadoInteres::SinCapital);
  EXPECT_EQ(Calcular({}, Datos("15/02/2019", 1000, "31/05/2019", "31/07/2019")).estado,
            ResultadoInteres::SinTasas);

  // A capital paid on the due date counts no day: every amount is 0.
  const ResultadoInteres r = Calcular(TasasEntregadas(), Datos("15/02/2019", 1000, "15/02/2019", "20/02/2019"));
  ASSERT_EQ(r.detalle.size(), 2);
  EXPECT_EQ(r.detalle[0].Dias, 0);
  EXPECT_EQ(r.Total(), 0);
}

// Rows stored out of order (a refresh from the service may do so) give the
// same interest, whether read from the table or handed over.
TEST(Intereses, TasasDesordenadas) {
  QList<TasaInteres> mezcladas = TasasEntregadas();
  std::mt19937 azar(7);
  std::shuffle(mezcladas.begin(), mezcladas.end(), azar);
  std::reverse(mezcladas.begin(), mezcladas.end());
  const DatosInteres datos = Datos("15/02/2019", 1000, "31/05/2019", "31/07/2019");
  EXPECT_EQ(numeros::Texto(Calcular(mezcladas, datos).Total()), "146,34");

  prueba::CarpetaTemporal carpeta;
  const QString base = carpeta.archivo("tasas.mdb");
  prueba::CrearBase(base, pruebaint::SqlTasas(mezcladas));
  SvrDatos servidor;
  servidor.cConexion = prueba::CadenaPara(base);
  const QList<TasaInteres> leidas = LeerTasas(servidor);
  ASSERT_EQ(leidas.size(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(leidas[i].Id, i + 1);
  EXPECT_EQ(leidas[5].FechaHasta, F("31/12/2019"));
  EXPECT_DOUBLE_EQ(leidas[4].PorcentajeDia, 0.1253333);
  EXPECT_EQ(servidor.State(), db::adStateClosed);
}
