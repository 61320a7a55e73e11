// The code tables that come with the program: the codes the program relies on
// are there, in the form in which it compares them, and valid in the periods
// that use them.
#include "BasesDatos.h"

#include <gtest/gtest.h>

using namespace db;
using namespace pruebadb;

namespace {

class BaseDatosSemilla : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(b.existe(kPrograma)); }
  Bases b;
};

TEST_F(BaseDatosSemilla, LosCodigosQueUsaElProgramaValenEnSusPeriodos) {
  struct Caso {
    const char *consulta;
    const char *periodo;  // six digits; nullptr for the program's own tables
    QStringList claves;
    bool presentes;
  };
  const QList<Caso> casos = {
      // The union's activities, compared as exact texts; 49 is also the
      // activity whose union base the declaration totals.
      {"AF_Actividades_TT", "199507", {"47", "49", "127", "26"}, true},
      {"AF_Actividades_TT", "202505", {"47", "49", "127", "26", "50"}, true},
      {"AF_Actividades_TT", "202403", {"049", "047", "026"}, false},
      // The own fund and "no fund" keep their six digits.
      {"AF_ObraSociales_TT", "199507", {"104356", "000000"}, true},
      {"AF_ObraSociales_TT", "202505", {"104356", "000000"}, true},
      {"AF_ObraSociales_TT", "202403", {"0", "104356 "}, false},
      // Conditions 0, 2 and 9 decide who the fund's extraordinary sum leaves
      // out; 2 takes the employee out of the fund.
      {"AF_Condicion_TT", "200905", {"0", "1", "2", "9"}, true},
      // Situation 1 is the default of a new employee; 2 and 7 are the
      // leavings the roster copy keeps within the same period.
      {"AF_SituaciondeRevista_TT", "199507", {"1", "2"}, true},
      {"AF_SituaciondeRevista_TT", "200001", {"1", "2", "7"}, true},
      {"AF_SituaciondeRevista_TT", "202505", {"1"}, true},
      {"AF_SituaciondeRevista_TT", "200601", {"0", "2", "7"}, false},
      {"AF_SituaciondeRevista_TT_CBO", "202505", {"1"}, true},
      // Contract type 8 is what a payroll file without one gets, in any period;
      // 1 (part time), 11, 12 and 14 serve rosters of every period too,
      // although their published wording dates from 2018/02.
      {"AF_ModalidaddeContratacion_TT", "199507", {"8", "1", "11", "12", "14", "0", "21"}, true},
      {"AF_ModalidaddeContratacion_TT", "201712", {"8", "1", "11", "12", "14"}, true},
      {"AF_ModalidaddeContratacion_TT", "202505", {"8", "1", "11", "12", "14"}, true},
      // Codes published with the period they began in are not offered before it.
      {"AF_ModalidaddeContratacion_TT", "199605", {"2", "3"}, false},
      {"AF_ModalidaddeContratacion_TT", "199606", {"2"}, true},
      {"AF_ModalidaddeContratacion_TT", "200812", {"10"}, false},
      {"AF_ModalidaddeContratacion_TT", "200901", {"10"}, true},
      {"AF_ModalidaddeContratacion_TT", "200812", {"201", "202", "203", "213", "221", "223"}, true},
      {"AF_ModalidaddeContratacion_TT", "200811", {"201", "202", "203", "213", "221", "223"}, false},
      {"AF_ModalidaddeContratacion_TT", "200912",
       {"204", "205", "206", "211", "212", "222", "201"}, true},
      {"AF_ModalidaddeContratacion_TT", "200911", {"204", "205", "206", "211", "212", "222"}, false},
      // Defaults of a new employee on the tax agency's tab.
      {"AF_Siniestrados_TT", "200905", {"0"}, true},
      {"AF_TiposEmpleador_TT", "200905", {"1"}, true},
      {"AF_Regimen_TT", "200905", {"0", "1"}, true},
      {"AF_LocalidadesGeograficas_TT", "200905", {"1"}, true},
      // The program's own codes: relationship 0 is the employee himself.
      {"PM_Parentesco_TT", nullptr, {"0", "1", "2", "9"}, true},
      {"PM_TipoDocumento_TT", nullptr, {"DU", "LE", "LC", "PA"}, true},
      {"PM_EstadoCivil_TT", nullptr, {"1", "2"}, true},
      {"PM_Nacionalidad_TT", nullptr, {"1"}, true},
      {"PM_MotivoBaja_TT", nullptr, {"1"}, true},
      {"PM_ART_TT", nullptr, {"1"}, true},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(QString("%1 %2").arg(c.consulta, c.periodo ? c.periodo : "").toStdString());
    Recordset r = c.periodo ? b.consulta(c.consulta, QString(c.periodo)) : b.consulta(c.consulta);
    for (const QString &k : c.claves)
      EXPECT_EQ(BuscarClave(r, k), c.presentes) << "código " << k.toStdString();
  }
}

TEST_F(BaseDatosSemilla, UnCodigoValeUnaSolaVezPorPeriodo) {
  // The descriptions of a period's list are one per code, so a code maps to
  // one list position and one description.
  const QList<QPair<const char *, QStringList>> consultas = {
      {"AF_SituaciondeRevista_TT", {"199407", "200109", "201105", "201106", "202406"}},
      {"AF_ModalidaddeContratacion_TT", {"199507", "200812", "201802", "202505"}},
      {"AF_Actividades_TT", {"202403"}},
      {"AF_ObraSociales_TT", {"202403"}},
      {"AF_LocalidadesGeograficas_TT", {"202403"}},
  };
  for (const auto &[consulta, periodos] : consultas)
    for (const QString &p : periodos) {
      SCOPED_TRACE(QString("%1 %2").arg(consulta, p).toStdString());
      QStringList claves;
      Recordset r = b.consulta(consulta, p);
      for (r.MoveFirst(); !r.Eof(); r.MoveNext()) claves << r.Value(0).toString();
      const int n = claves.size();
      claves.removeDuplicates();
      EXPECT_EQ(claves.size(), n);
    }
}

TEST_F(BaseDatosSemilla, TextosQueElProgramaLeeTalCual) {
  Recordset m = b.consulta("AF_ModalidaddeContratacion_TT", QString("201001"));
  ASSERT_TRUE(BuscarClave(m, "206"));
  EXPECT_EQ(m.Value("Descripcion").toString(), "Puesto nuevo art 16 ley 26476 ");
  ASSERT_TRUE(BuscarClave(m, "201"));
  EXPECT_EQ(m.Value("Descripcion").toString(), QString::fromUtf8("Puesto nuevo art 16 ley 26476 primer año"));

  // Every locality names a zone of the zone table, as two characters (the
  // tax agency also uses letters: "D9").
  Recordset z = b.leer(kPrograma, "SELECT idZonasGeograficas FROM AF_Zonas_Geograficas");
  QStringList zonas;
  for (z.MoveFirst(); !z.Eof(); z.MoveNext()) zonas << z.Value(0).toString();
  Recordset l = b.consulta("AF_LocalidadesGeograficas_TT", QString("202403"));
  ASSERT_GT(l.RecordCount(), 0);
  bool conLetra = false;
  ASSERT_TRUE(BuscarClave(l, "0")) << "the locality a new roster row starts with";
  EXPECT_TRUE(SinValor(l.Value("CodigodeZona")));
  EXPECT_EQ(l.AbsolutePosition(), 1);
  for (l.MoveFirst(); !l.Eof(); l.MoveNext()) {
    if (l.Value(0).toInt() == 0) continue;
    const QString zona = l.Value("CodigodeZona").toString();
    EXPECT_EQ(zona.size(), 2) << l.Value("Descripcion").toString().toStdString();
    EXPECT_TRUE(zonas.contains(zona)) << zona.toStdString();
    conLetra = conLetra || zona == "D9";
  }
  EXPECT_TRUE(conLetra);
  ASSERT_TRUE(BuscarClave(l, "1"));
  EXPECT_EQ(l.Value("CodigodeZona").toString(), "02");
}

// True has one stored form: -1, as the program writes every Yes/No column,
// so files and peers that compare with -1 find the shipped rows as well.
TEST_F(BaseDatosSemilla, LasMarcasSiSeGuardanComoMenosUno) {
  int marcas = 0;
  for (const QString &tabla : b.tablas(kPrograma)) {
    for (const CampoDef &c : b.columnas(kPrograma, tabla)) {
      if (c.Type != adBoolean) continue;
      ++marcas;
      Recordset r = b.leer(kPrograma, QString("SELECT COUNT(*) FROM [%1] WHERE [%2] IS NOT NULL AND "
                                              "CAST([%2] AS INTEGER) NOT IN (0, -1)")
                                          .arg(tabla, c.Name));
      EXPECT_EQ(r.Value(0).toInt(), 0) << tabla.toStdString() << "." << c.Name.toStdString();
    }
  }
  EXPECT_GT(marcas, 0);
  Recordset ejemplo = b.leer(kPrograma, "SELECT CAST(PagaAsignaciones AS INTEGER) FROM Empresa "
                                        "WHERE idEmpresa = '30-10000001-2'");
  ASSERT_EQ(ejemplo.RecordCount(), 1);
  EXPECT_EQ(ejemplo.Value(0).toInt(), -1);
}

}  // namespace
