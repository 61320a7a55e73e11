// The declaration's extraordinary sum over a small roster database.
#include "calculator/AumentoSalario.h"

#include "core/SvrDatos.h"
#include "platform/db/Ado.h"
#include "tests/support/Prueba.h"

#include <gtest/gtest.h>

namespace {

// Each test builds a fresh database in a temporary folder and points the global data service at
// it; TearDown puts the previous connection string back.
class AumentoSalario : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString ruta = carpeta_.archivo("roster.mdb");
    // The rows of 30-11111111-1, 2014/01, sequence 0 cover the condition and fund cases one by
    // one. a, b, e, f and h count: 10.25 + 20.5 + 160.125 + 320 + 0.5 = 511.375. c (no fund code),
    // d (own fund, condition 1) and g (no amount) do not. All these values are exact in binary, so
    // the sum does not depend on the order of addition.
    prueba::CrearBase(ruta, R"(
      CREATE TABLE Empleados (
        CUIT TEXT(13) COLLATE NOCASE, Periodo TEXT(7) COLLATE NOCASE, Secuencia BYTE,
        CUIL TEXT(13) COLLATE NOCASE, CodigodeCondicion BYTE,
        CodigodeObraSocial TEXT(6) COLLATE NOCASE, AumentoSalario DOUBLE);
      -- The declaration 30-11111111-1, 2014/01, sequence 0.
      INSERT INTO Empleados VALUES ('30-11111111-1', '2014/01', 0, 'a', 2, '104356', 10.25);
      INSERT INTO Empleados VALUES ('30-11111111-1', '2014/01', 0, 'b', 1, '000000', 20.5);
      INSERT INTO Empleados VALUES ('30-11111111-1', '2014/01', 0, 'c', 1, NULL, 40);
      INSERT INTO Empleados VALUES ('30-11111111-1', '2014/01', 0, 'd', 1, '104356', 80);
      INSERT INTO Empleados VALUES ('30-11111111-1', '2014/01', 0, 'e', 0, '104356', 160.125);
      INSERT INTO Empleados VALUES ('30-11111111-1', '2014/01', 0, 'f', 9, '104356', 320);
      INSERT INTO Empleados VALUES ('30-11111111-1', '2014/01', 0, 'g', 0, '104356', NULL);
      INSERT INTO Empleados VALUES ('30-11111111-1', '2014/01', 0, 'h', 3, '112103', 0.5);
      -- Other declarations of the same company and another company.
      INSERT INTO Empleados VALUES ('30-11111111-1', '2014/01', 1, 'a', 2, '104356', 1000);
      INSERT INTO Empleados VALUES ('30-11111111-1', '2014/02', 0, 'a', 2, '104356', 2000);
      INSERT INTO Empleados VALUES ('30-22222222-2', '2014/01', 0, 'a', 2, '104356', 4000);
      -- Only own-fund rows with a condition other than 0, 2 and 9.
      INSERT INTO Empleados VALUES ('30-33333333-3', '2014/01', 0, 'a', 1, '104356', 50);
      INSERT INTO Empleados VALUES ('30-33333333-3', '2014/01', 0, 'b', 5, '104356', 60);
      -- A counted row without an amount.
      INSERT INTO Empleados VALUES ('30-44444444-4', '2014/01', 0, 'a', 2, '104356', NULL);
      -- A company key with a quote in it.
      INSERT INTO Empleados VALUES ('30-5''5', '2014/01', 12, 'a', 0, '104356', 7);
    )");
    // The previous string is saved for TearDown, and the open connection is dropped before the
    // string changes.
    anterior_ = gSvrDatos().cConexion;
    gSvrDatos().Desconectar();
    gSvrDatos().cConexion = prueba::CadenaPara(ruta);
  }
  // Undoes SetUp in reverse order; carpeta_ and its files go away with the fixture after this
  // runs.
  void TearDown() override {
    gSvrDatos().Desconectar();
    gSvrDatos().cConexion = anterior_;
  }

  prueba::CarpetaTemporal carpeta_;
  QString anterior_;
};

TEST_F(AumentoSalario, SumaLasFilasSinAportesAlFondo) {
  // Conditions 0, 2 and 9, and rows of another fund; not a row without a
  // fund code, not own-fund rows of other conditions, not other declarations.
  EXPECT_EQ(SacaAumentoSalario("30-11111111-1", "2014/01", 0), 10.25 + 20.5 + 160.125 + 320 + 0.5);
  // Sequence 1 has a single row, condition 2 with the own fund, and its 1000 counts.
  EXPECT_EQ(SacaAumentoSalario("30-11111111-1", "2014/01", 1), 1000);
  // The quote in the key has to reach the query as data: the SQL above stores it doubled, while
  // the call passes it once.
  EXPECT_EQ(SacaAumentoSalario("30-5'5", "2014/01", 12), 7);
}

TEST_F(AumentoSalario, SinFilasQueSumarDaCero) {
  EXPECT_EQ(SacaAumentoSalario("30-99999999-9", "2014/01", 0), 0);  // no roster
  EXPECT_EQ(SacaAumentoSalario("30-33333333-3", "2014/01", 0), 0);  // only own fund
  EXPECT_EQ(SacaAumentoSalario("30-44444444-4", "2014/01", 0), 0);  // no amounts
  // No row has sequence 2 for this company and period.
  EXPECT_EQ(SacaAumentoSalario("30-11111111-1", "2014/01", 2), 0);
}

// With a file that does not exist, the failure must reach the caller as db::DbError instead of
// becoming a zero sum.
TEST_F(AumentoSalario, ElErrorDeLaBaseLlegaAlLlamador) {
  gSvrDatos().Desconectar();
  gSvrDatos().cConexion = prueba::CadenaPara(carpeta_.archivo("no-existe.mdb"));
  EXPECT_THROW(SacaAumentoSalario("30-11111111-1", "2014/01", 0), db::DbError);
}

}  // namespace
