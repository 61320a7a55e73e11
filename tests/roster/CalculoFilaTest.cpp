// The recomputation of a row through fields found once: every input read
// from and every output written to the field of its name, whatever the
// order and the letter case of the recordset's fields, row after row of
// the same recordset; a field the recordset lacks fails as its lookup by
// name fails.
#include "roster/CalculoFila.h"

#include "calculator/CalcularAportes.h"
#include "platform/db/Ado.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

using empleados::CamposFila;

namespace {

struct Columna {
  const char *nombre;
  int tipo;
};

// The fields the recomputation uses, with a text the fields it leaves.
const Columna kColumnas[] = {
    {"CUIL", db::adVarWChar},
    {"Nombre", db::adVarWChar},
    {"CodigodeActividad", db::adVarWChar},
    {"CodigodeCondicion", db::adInteger},  // wide enough for a wrong code
    {"CantidaddeAdherentes", db::adSmallInt},
    {"CodigodeObraSocial", db::adVarWChar},
    {"Incapacitado", db::adBoolean},
    {"Monotributo", db::adBoolean},
    {"Sindicato", db::adBoolean},
    {"RemuneracionImponible4", db::adDouble},
    {"RemuneracionZUR", db::adDouble},
    {"RemuneracionImponible5", db::adDouble},
    {"AporteAdicionaldeOS", db::adDouble},
    {"ImpArt57", db::adDouble},
    {"ImpArt58", db::adDouble},
    {"ImpArt55", db::adDouble},
    {"Imp1273", db::adDouble},
    {"ImpApOS", db::adDouble},
    {"ImpCOS", db::adDouble},
    {"ImpAdicOS", db::adDouble},
    {"AumentoSalario", db::adDouble},
};

// An open recordset of those fields: in reverse order with names in
// other letter case when `revuelto`, without `sin` when given.
db::Recordset Filas(bool revuelto, const QString &sin = QString()) {
  db::Recordset rs;
  const int n = int(std::size(kColumnas));
  for (int k = 0; k < n; ++k) {
    const Columna &c = kColumnas[revuelto ? n - 1 - k : k];
    const QString nombre = QString::fromLatin1(c.nombre);
    if (nombre == sin) continue;
    rs.AppendField(revuelto ? nombre.toLower() : nombre, c.tipo, c.tipo == db::adVarWChar ? 50 : 0);
  }
  rs.Open();
  return rs;
}

struct Caso {
  const char *actividad;
  int condicion, adherentes;
  const char *obraSocial;
  bool incapacitado, sindicato;
  double base4, zur, base5, adicional;
};

const Caso kCasos[] = {
    {"49", 1, 0, "104356", false, true, 3000, 2800, 0, 0},
    {"47", 1, 2, "400909", true, false, 1200.5, 1100.25, 50, 150},
    {"", 0, 0, "", false, false, 0, 0, 0, 0},
    {"12", 2, 1, "104356", false, true, 9500, 7000, 0, 25},
    {"127", 11, 1, "400909", false, true, 950, 700, 0, 0},
};

void Llenar(db::Recordset &rs, const Caso &c, int k) {
  rs.AddNew();
  auto poner = [&rs](const char *campo, const QVariant &v) {
    if (rs.FieldIndex(QString::fromLatin1(campo)) >= 0) rs.SetValue(campo, v);
  };
  poner("CUIL", QString("20-%1-3").arg(10000000 + k));
  poner("Nombre", QString("EMPLEADO %1").arg(k));
  poner("CodigodeActividad", QString::fromLatin1(c.actividad));
  poner("CodigodeCondicion", c.condicion);
  poner("CantidaddeAdherentes", c.adherentes);
  poner("CodigodeObraSocial", QString::fromLatin1(c.obraSocial));
  poner("Incapacitado", c.incapacitado);
  poner("Monotributo", false);
  poner("Sindicato", c.sindicato);
  poner("RemuneracionImponible4", c.base4);
  poner("RemuneracionZUR", c.zur);
  poner("RemuneracionImponible5", c.base5);
  poner("AporteAdicionaldeOS", c.adicional);
}

// What the calculator gives for the case, loaded by hand.
CalcularAportes Esperado(const Caso &c, const QString &periodo) {
  empleados::EntradasAportes e;
  e.actividad = QString::fromLatin1(c.actividad);
  e.condicion = quint8(c.condicion);
  e.adherentes = qint16(c.adherentes);
  e.obraSocial = QString::fromLatin1(c.obraSocial);
  e.incapacitado = c.incapacitado;
  e.monotributo = false;
  e.sindicato = c.sindicato;
  e.baseOS = c.base4;
  e.baseZUR = c.zur;
  e.decreto = c.base5;
  e.adicional = c.adicional;
  CalcularAportes calc;
  empleados::CargarEntradas(calc, e, periodo);
  calc.I_Korvel = false;
  calc.IO_Aumento = 0;
  calc.Calcular();
  return calc;
}

TEST(CalculoFila, LosCamposHalladosUnaVezLeenYEscribenLosDeSuNombre) {
  const QString periodo = "2019/10";
  for (bool revuelto : {false, true}) {
    SCOPED_TRACE(revuelto ? "revuelto" : "en orden");
    db::Recordset rs = Filas(revuelto);
    const CamposFila campos(rs);
    empleados::OpcionesFila op;
    op.aumentoEntrada = 0.0;
    op.aumentoSalario = [](const CalcularAportes &c) { return c.O_Imp57 + 1; };
    int k = 0;
    for (const Caso &c : kCasos) {
      SCOPED_TRACE(k);
      Llenar(rs, c, k++);
      CalcularAportes calc;
      empleados::CalcularFilaEmpleado(rs, campos, calc, periodo, op);
      rs.Update();
      const CalcularAportes e = Esperado(c, periodo);
      const std::pair<const char *, double> salidas[] = {
          {"ImpArt57", e.O_Imp57},      {"ImpArt58", e.O_Imp58},
          {"ImpArt55", e.O_Imp55},      {"Imp1273", e.O_Imp1273},
          {"ImpApOS", e.O_ImpApOS},     {"ImpCOS", e.O_ImpCOS},
          {"ImpAdicOS", e.O_ImpAdicOS.toDouble()}, {"RemuneracionImponible5", e.IO_Decreto},
          {"AporteAdicionaldeOS", e.IO_ImpAdicional}, {"AumentoSalario", e.O_Imp57 + 1}};
      if (k == 1) {
        ASSERT_NE(e.O_Imp57, e.O_Imp58);
        ASSERT_NE(e.O_ImpApOS, e.O_ImpCOS);
      }
      for (const auto &[campo, valor] : salidas) EXPECT_DOUBLE_EQ(rs.Value(campo).toDouble(), valor) << campo;
      EXPECT_EQ(rs.Value("CodigodeObraSocial").toString(), e.I_CodOS);
      // The fields it does not write keep what the row had.
      EXPECT_EQ(rs.Value("Nombre").toString(), QString("EMPLEADO %1").arg(k - 1));
      EXPECT_DOUBLE_EQ(rs.Value("RemuneracionImponible4").toDouble(), c.base4);
      EXPECT_DOUBLE_EQ(rs.Value("RemuneracionZUR").toDouble(), c.zur);
    }
  }
}

// A condition out of range names the row's CUIL, through the found field.
TEST(CalculoFila, ElErrorNombraElCuilDeLaFila) {
  db::Recordset rs = Filas(true);
  const CamposFila campos(rs);
  Llenar(rs, kCasos[0], 7);
  rs.SetValue("CodigodeCondicion", 300);
  CalcularAportes calc;
  try {
    empleados::CalcularFilaEmpleado(rs, campos, calc, "2024/05");
    FAIL() << "sin error";
  } catch (const db::DbError &e) {
    EXPECT_TRUE(e.Description.contains("20-10000007-3")) << e.Description.toStdString();
  }
}

// A field the recordset lacks fails as the lookup by name does, and only
// when it is used.
TEST(CalculoFila, UnCampoQueFaltaFallaComoPorNombre) {
  const struct {
    const char *falta;
    bool conAumento;
    bool falla;
  } casos[] = {{"AumentoSalario", false, false},
               {"AumentoSalario", true, true},
               {"RemuneracionZUR", false, true},
               {"ImpCOS", false, true}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.falta);
    empleados::OpcionesFila op;
    if (c.conAumento) op.aumentoSalario = [](const CalcularAportes &) { return QVariant(1.0); };
    QString porNombre, hallados;
    for (bool unaVez : {false, true}) {
      db::Recordset rs = Filas(false, c.falta);
      Llenar(rs, kCasos[0], 1);
      CalcularAportes calc;
      try {
        if (unaVez)
          empleados::CalcularFilaEmpleado(rs, CamposFila(rs), calc, "2024/05", op);
        else
          empleados::CalcularFilaEmpleado(rs, calc, "2024/05", op);
      } catch (const db::DbError &e) {
        (unaVez ? hallados : porNombre) = e.Description;
      }
    }
    EXPECT_EQ(!hallados.isEmpty(), c.falla);
    EXPECT_EQ(hallados, porNombre);
    if (c.falla) {
      EXPECT_TRUE(hallados.contains(c.falta, Qt::CaseInsensitive)) << hallados.toStdString();
    }
  }
}

}  // namespace
