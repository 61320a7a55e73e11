// Valid files with bytes changed at random (a fixed seed): the import
// either replaces the roster or shows a message and writes nothing.
#include "BaseImportacion.h"
#include "calculator/CalcularAportes.h"
#include "payroll_files/ImportarNomina.h"

#include <random>

using namespace fondo;

namespace prueba {
namespace {

// Fixture from BaseImportacion, adding nothing.
class MutacionTest : public BaseImportacion {};

// Applies 1 to 6 edits, stopping early if the bytes run out. Each edit overwrites one byte with
// any value, overwrites it with one of the string's 19 characters (the modulo never reaches its
// terminating NUL), removes 1 to 40 bytes (QByteArray::remove stops at the end), or inserts 1 to 8
// copies of one random byte.
QByteArray Mutar(QByteArray b, std::mt19937 &azar) {
  std::uniform_int_distribution<int> cuantos(1, 6), tipo(0, 3), byte(0, 255);
  const int n = cuantos(azar);
  for (int k = 0; k < n && !b.isEmpty(); ++k) {
    // Rebuilt on each edit, since cuts and inserts change the size.
    std::uniform_int_distribution<qsizetype> donde(0, b.size() - 1);
    const qsizetype i = donde(azar);
    switch (tipo(azar)) {
      case 0: b[i] = char(byte(azar)); break;                  // any byte
      case 1: b[i] = "0123456789 ;,.-AZ\r\n"[byte(azar) % 19]; break;  // a plausible one
      case 2: b.remove(i, 1 + byte(azar) % 40); break;        // a cut
      default: b.insert(i, QByteArray(1 + byte(azar) % 8, char(byte(azar)))); break;
    }
  }
  return b;
}

// Alternates .007 and .csv rounds over the same two employees. The fixed seed makes the 120
// mutated files the same on every run.
TEST_F(MutacionTest, EveryMutationGivesARosterOrAMessageAndNothingWritten) {
  Empleado a, b;
  b.cuil = CuilValido("20", "23456789");
  b.nroDoc = "23456789";
  Familiar hijo;
  const QByteArray de007 = Unir({Linea007(a), Linea007(hijo), Linea007(b)});
  const QByteArray deCsv = Unir({kCabeceraCsv, FilaCsv(CamposCsv(a)), FilaCsv(CamposCsv(b))});
  std::mt19937 azar(20240611);
  int finalizados = 0, mensajes = 0;
  for (int vuelta = 0; vuelta < 120; ++vuelta) {
    const bool csv = vuelta % 2;
    const QByteArray bytes = Mutar(csv ? deCsv : de007, azar);
    const QString ruta = Archivo(bytes, csv ? "DJKOLT.csv" : "DJKOLT.007");
    // Each round starts from the old roster.
    Sql("DELETE FROM Empleados WHERE Periodo = '2019/09'; DELETE FROM Familiares WHERE "
        "NroDocumento <> 44444444; INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL) VALUES "
        "('" + QString(kEmpresa) + "', '2019/09', 0, '20-11111111-2');");
    gSvrDatos().Desconectar();
    CalcularAportes calc;
    const auto r = Intentar([&] { return ImportarNomina(gSvrDatos(), {kEmpresa, "2019/09", 0},
                                  csv ? FormatoDJKOLT::Csv : FormatoDJKOLT::Archivo007, ruta, calc); });
    SCOPED_TRACE(vuelta);
    // On success the period holds exactly the imported employees, and the old one is gone.
    // Otherwise the old employee and the one family row left by the reset must be untouched.
    if (r.estado == Importada::Finalizado) {
      ++finalizados;
      EXPECT_GT(r.empleados, 0);
      EXPECT_EQ(Cuenta("SELECT count(*) FROM Empleados WHERE Periodo = '2019/09'"), r.empleados);
      EXPECT_EQ(Cuenta("SELECT count(*) FROM Empleados WHERE CUIL = '20-11111111-2' AND "
                       "Periodo = '2019/09'"),
                0);
    } else {
      ++mensajes;
      EXPECT_FALSE(r.mensaje.isEmpty());
      EXPECT_EQ(Nomina(), "20-11111111-2");
      EXPECT_EQ(Cuenta("SELECT count(*) FROM Familiares"), 1);
    }
  }
  // The mutations reach both outcomes.
  EXPECT_GT(finalizados, 0);
  EXPECT_GT(mensajes, 0);
}

}  // namespace
}  // namespace prueba
