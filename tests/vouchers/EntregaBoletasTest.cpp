// The declaration copy handed to the voucher form: for a rectification, the
// differences to the nearest lower sequence of the period, over a database of
// declarations; the stored rows never change.
#include "DatosBoletas.h"
#include "vouchers/EntregaBoletas.h"

#include "core/SvrDatos.h"
#include "tests/support/Prueba.h"

#include <QFile>
#include <gtest/gtest.h>
#include <optional>

using namespace boletas;
using namespace boletas_prueba;

namespace {

using Importe = std::optional<double>;  // nullopt: empty

// One 2024/03 declaration row of the test company; an empty amount is written to the table as
// NULL.
struct Fila {
  int secuencia;
  Importe art57, art58, art55, especial;
};

// One scenario: the rows loaded, the sequence handed to the copy, the four amounts the copy must
// hold, and whether the copy must report differences.
struct Caso {
  const char *nombre;
  QList<Fila> filas;  // the company's declarations of 2024/03
  int mostrada;
  Importe art57, art58, art55, especial;  // expected in the copy
  bool aviso;
};

// Seventeen significant digits let any double survive the trip through SQL text; an empty amount
// becomes the literal NULL.
QString Sql(const Importe &v) { return v ? QString::number(*v, 'g', 17) : QStringLiteral("NULL"); }

// An empty expectation demands a null value; otherwise a null value stops this helper before the
// numeric check, while the caller's later checks still run.
void EsperarImporte(const QVariant &v, const Importe &esperado, const char *campo) {
  if (!esperado) {
    EXPECT_TRUE(v.isNull()) << campo << " " << v.toString().toStdString();
  } else {
    ASSERT_FALSE(v.isNull()) << campo;
    EXPECT_DOUBLE_EQ(v.toDouble(), *esperado) << campo;
  }
}

class EntregaBoletasTest : public BaseBoletas {
 protected:
  // The company's declarations of the period, plus rows that must not count:
  // another period and another company.
  void Cargar(const QList<Fila> &filas) {
    // Each call empties the table, then adds a 2024/02 row of the same company and a 2024/03 row
    // of another company, both with large amounts, so either one taken as the previous sequence
    // would show in the differences.
    QString sql = QString(
        "DELETE FROM DeclaracionesJuradas;"
        "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, AporteArt57, AporteArt58, AporteArt55, AporteEspecial) "
        "VALUES ('%1', '2024/02', 1, 9000, 9000, 9000, 9000);"
        "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, AporteArt57, AporteArt58, AporteArt55, AporteEspecial) "
        "VALUES ('30-10000001-2', '2024/03', 0, 7000, 7000, 7000, 7000);").arg(kAcme);
    // A row with an empty Art. 58 amount also gets no presentation date; every row carries
    // RemuImponible 1000 and PersonalMJ 3, checked later as columns the copy keeps.
    for (const Fila &f : filas)
      sql += QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, FechaPresentacion, RemuImponible, "
                     "PersonalMJ, AporteArt57, AporteArt58, AporteArt55, AporteEspecial) "
                     "VALUES ('%1', '2024/03', %2, %3, 1000, 3, %4, %5, %6, %7);")
                 .arg(kAcme).arg(f.secuencia).arg(f.art58 ? "'2024-04-10 00:00:00'" : "NULL")
                 .arg(Sql(f.art57), Sql(f.art58), Sql(f.art55), Sql(f.especial));
    prueba::CrearBase(base, sql);
  }

  // Only the company's 2024/03 rows, by ascending sequence; it is queried again after the copy to
  // read what is stored.
  db::Recordset Declaraciones() {
    return gSvrDatos().ObtenerRecordset(
        QString("SELECT * FROM DeclaracionesJuradas WHERE CUIT = '%1' AND Periodo = '2024/03' ORDER BY Secuencia").arg(kAcme),
        true, db::adCmdText);
  }

};

}  // namespace

TEST_F(EntregaBoletasTest, UnaRectificativaLlevaLasDiferenciasConLaSecuenciaAnterior) {
  // Worked: "2 sobre 0,1,2" subtracts sequence 1, not 0 (150-120=30, 20-12=8); without sequence 1
  // it subtracts 0 (150-100=50); a larger earlier amount gives negatives (150-200=-50); with no
  // lower row, or an untotalled one, the own amounts pass whole, and the notice is off only when
  // no lower row exists.
  const QList<Caso> casos = {
      {"original", {{0, 100, 50, 25, 10}}, 0, 100, 50, 25, 10, false},
      {"2 sobre 0,1,2", {{0, 100, 50, 25, 10}, {1, 120, 60, 30, 12}, {2, 150, 80, 35, 20}}, 2, 30, 20, 5, 8, true},
      {"2 sobre 0,2", {{0, 100, 50, 25, 10}, {2, 150, 80, 35, 20}}, 2, 50, 30, 10, 10, true},
      {"sin anterior", {{3, 150, 80, 35, 20}}, 3, 150, 80, 35, 20, false},
      {"especial anterior 0", {{0, 100, 50, 25, 0}, {1, 150, 80, 35, 20}}, 1, 50, 30, 10, 20, true},
      {"negativas", {{0, 200, 100, 50, 10}, {1, 150, 80, 35, 20}}, 1, -50, -20, -15, 10, true},
      {"anterior sin totales", {{0, {}, {}, {}, {}}, {1, 150, 80, 35, 20}}, 1, 150, 80, 35, 20, true},
      {"propia sin totales", {{0, 100, 50, 25, 10}, {1, {}, {}, {}, {}}}, 1, {}, {}, {}, {}, true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    Cargar(c.filas);
    db::Recordset rs = Declaraciones();
    // Positions the source on the shown sequence and keeps its Art. 57 value to prove later that
    // the copy did not write into it.
    ASSERT_TRUE(rs.Find(QString("Secuencia = %1").arg(c.mostrada)));
    const QVariant propio57 = rs.Value("AporteArt57");

    const CopiaDeclaracion copia = CopiarParaBoletas(rs, gSvrDatos());

    EXPECT_EQ(copia.Diferencias, c.aviso);
    const db::Recordset &d = copia.Decla;
    // The copy is a single row with the source's full column set.
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldCount(), rs.FieldCount());
    EXPECT_EQ(d.Value("Secuencia").toInt(), c.mostrada);
    EsperarImporte(d.Value("AporteArt57"), c.art57, "AporteArt57");
    EsperarImporte(d.Value("AporteArt58"), c.art58, "AporteArt58");
    EsperarImporte(d.Value("AporteArt55"), c.art55, "AporteArt55");
    EsperarImporte(d.Value("AporteEspecial"), c.especial, "AporteEspecial");
    // The other columns are the rectification's own.
    EXPECT_EQ(d.Value("RemuImponible").toDouble(), 1000.0);
    EXPECT_EQ(d.Value("PersonalMJ").toInt(), 3);

    // Neither the shown row nor the stored declarations changed.
    EXPECT_EQ(rs.Value("AporteArt57"), propio57);
    // No pending edits are left on the source recordset.
    EXPECT_EQ(rs.PendingCount(), 0);
    db::Recordset guardadas = Declaraciones();
    // Every loaded row still holds its loaded amounts, and the empty ones are still NULL.
    for (const Fila &f : c.filas) {
      ASSERT_TRUE(guardadas.Find(QString("Secuencia = %1").arg(f.secuencia)));
      EsperarImporte(guardadas.Value("AporteArt57"), f.art57, "guardado AporteArt57");
      EsperarImporte(guardadas.Value("AporteArt58"), f.art58, "guardado AporteArt58");
      EsperarImporte(guardadas.Value("AporteEspecial"), f.especial, "guardado AporteEspecial");
      guardadas.MoveFirst();
    }
    // The shared server object is left closed after the copy and the queries.
    EXPECT_EQ(gSvrDatos().State(), db::adStateClosed);
  }
}
