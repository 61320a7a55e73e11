// The register of issued vouchers: each writer's row, read back from Pagos.
#include "DatosBoletas.h"
#include "vouchers/RegistroBoleta.h"
#include "vouchers/RegistroPagos.h"

#include "core/SvrDatos.h"
#include "platform/db/Ado.h"

#include <QDate>
#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>

using namespace boletas;
using namespace boletas_prueba;

namespace {

const QDate kHoy(2024, 5, 20);

class RegistroPagosTest : public BaseBoletas {
 protected:
  db::Recordset Filas() {
    db::Recordset rs = gSvrDatos().ObtenerRecordset("SELECT * FROM Pagos ORDER BY idPago", true, db::adCmdText);
    return rs;
  }
};

db::Recordset Intereses(const QString &tipo) {
  DatosIntereses d;
  d.Empresa = QString(kAcme) + " ACME";
  d.Anio = "2019";
  d.Mes = "05";
  d.Secuencia = 1;
  d.FechaPago = QDateTime(QDate(2019, 7, 3), QTime(0, 0));
  d.Dias = "45";
  d.Capital = "1234,5";
  d.Deposito = "99,99";
  return RegistroIntereses(tipo, d);
}

}  // namespace

// One row per writer, every column as the row type has it; a column a type
// does not use stays Null.
TEST_F(RegistroPagosTest, CadaEscritorSuFila) {
  Montos m;
  m.art57 = 100.004;
  m.art58 = 50.0;
  m.art55 = 25.5;
  m.especial = 999.0;  // not 2005/07: not part of Deuda
  const db::Recordset decla = Decla("2024/03", 2, m);
  db::Recordset i = Intereses("I");
  db::Recordset io = Intereses("IO");
  db::Recordset a = ActaDePrueba();
  GrabarPagoAportes(gSvrDatos(), decla, kHoy);
  GrabarPagoIntereses(gSvrDatos(), i, kHoy);
  GrabarPagoIntereses(gSvrDatos(), io, kHoy);
  GrabarPagoActas(gSvrDatos(), a, kHoy);
  EXPECT_EQ(gSvrDatos().State(), db::adStateClosed);

  db::Recordset rs = Filas();
  ASSERT_EQ(rs.RecordCount(), 4);
  struct Esperada {
    QString tipo;
    QVariant cuit, periodo, secuencia, fechaPago, dias, acta, fechaActa, deuda, capital, interes;
  };
  const QVariant N;  // Null
  const Esperada esperadas[] = {
      {"P", kAcme, "2024/03", 2, N, N, N, N, 100.004 + 50.0 + 25.5, N, N},
      {"I", kAcme, "2019/05", 1, QDate(2019, 7, 3), 0, N, N, 99.99, 1234.5, N},
      {"I", kAcme, "2019/05", 1, QDate(2019, 7, 3), 45, N, N, 99.99, 1234.5, N},  // "IO" is an "I" row
      {"A", kAcme, N, N, N, N, 123, QDate(2023, 2, 1), 120.0, 100.0, 20.0},
  };
  long anterior = 0;
  for (const Esperada &e : esperadas) {
    SCOPED_TRACE(e.tipo.toStdString());
    ASSERT_FALSE(rs.Eof());
    EXPECT_GT(rs.Value("idPago").toLongLong(), anterior);
    anterior = rs.Value("idPago").toLongLong();
    EXPECT_EQ(rs.Value("idTipoPago").toString(), e.tipo);
    const std::pair<const char *, QVariant> columnas[] = {
        {"Cuit", e.cuit}, {"Periodo", e.periodo}, {"Secuencia", e.secuencia}, {"FechapagoAnterior", e.fechaPago},
        {"Dias", e.dias}, {"NroActa1", e.acta}, {"FechaACTA", e.fechaActa}, {"Deuda", e.deuda},
        {"Capital", e.capital}, {"Interes", e.interes}};
    for (const auto &[columna, valor] : columnas) {
      const QVariant v = rs.Value(columna);
      if (!valor.isValid()) {
        EXPECT_TRUE(db::SinValor(v)) << columna;
      } else if (valor.metaType().id() == QMetaType::QDate) {
        EXPECT_EQ(v.toDateTime().date(), valor.toDate()) << columna;
      } else if (valor.metaType().id() == QMetaType::Double) {
        EXPECT_DOUBLE_EQ(v.toDouble(), valor.toDouble()) << columna;
      } else {
        EXPECT_EQ(v.toString(), valor.toString()) << columna;
      }
    }
    // The day of issue, without time, whatever the payment date.
    EXPECT_EQ(rs.Value("Fecha").toDateTime(), QDateTime(kHoy, QTime(0, 0)));
    rs.MoveNext();
  }
  // The writers leave their arguments as they were.
  EXPECT_TRUE(db::SinValor(i.Value("CodeBar")));
  EXPECT_DOUBLE_EQ(decla.Value("AporteArt57").toDouble(), 100.004);
}

// Deuda of a "P" row: the unrounded sum, AporteEspecial only for 2005/07, and
// Null when a term is Null; every click appends another row.
TEST_F(RegistroPagosTest, LaDeudaDeLosAportesYLasFilasRepetidas) {
  struct Caso {
    QString periodo;
    QVariant art55, especial;
    QVariant deuda;  // invalid: Null
  } casos[] = {
      {"2005/07", 25.0, 10.0, 185.0},
      {"2005/08", 25.0, 10.0, 175.0},
      {"2005/07", 25.0, db::Null(), QVariant()},
      {"2024/03", db::Null(), 10.0, QVariant()},
      {"2024/03", 25.0, db::Null(), 175.0},
  };
  for (const Caso &c : casos) {
    Montos m;
    m.art55 = c.art55;
    m.especial = c.especial;
    const db::Recordset d = Decla(c.periodo, 0, m);
    const QVariant deuda = DeudaAportes(d);
    if (c.deuda.isValid()) {
      EXPECT_DOUBLE_EQ(deuda.toDouble(), c.deuda.toDouble()) << c.periodo.toStdString();
    } else {
      EXPECT_TRUE(db::SinValor(deuda)) << c.periodo.toStdString();
    }
  }

  // A rectification's copy holds differences; two clicks, two rows.
  Montos m;
  m.art57 = -12.5;
  const db::Recordset d = Decla("2024/03", 1, m);
  GrabarPagoAportes(gSvrDatos(), d);
  GrabarPagoAportes(gSvrDatos(), d);
  db::Recordset rs = Filas();
  ASSERT_EQ(rs.RecordCount(), 2);
  const qlonglong primero = rs.Value("idPago").toLongLong();
  EXPECT_DOUBLE_EQ(rs.Value("Deuda").toDouble(), -12.5 + 50 + 25);
  rs.MoveNext();
  EXPECT_EQ(rs.Value("idPago").toLongLong(), primero + 1);
  EXPECT_EQ(rs.Value("Fecha").toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
}

// A failing insert reaches the caller and leaves no row; the connection is
// closed again.
TEST_F(RegistroPagosTest, UnaFallaDeLaBaseLlegaAlLlamador) {
  prueba::CrearBase(base, "CREATE TRIGGER sin_pagos BEFORE INSERT ON Pagos BEGIN "
                          "SELECT RAISE(ABORT, 'disco lleno'); END;");
  EXPECT_THROW(GrabarPagoAportes(gSvrDatos(), Decla("2024/03")), db::DbError);
  EXPECT_EQ(gSvrDatos().State(), db::adStateClosed);
  prueba::CrearBase(base, "DROP TRIGGER sin_pagos;");
  EXPECT_EQ(Filas().RecordCount(), 0);
}
