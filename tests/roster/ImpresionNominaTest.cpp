// The roster's printing: the chooser's answer gives the listing, its report
// file, its rows and its title; the preview is modal over the roster form;
// an empty listing gives the message; the roster's rows, current row and
// pending edit are left as they were; a quote in the title prints as typed.
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "platform/ui/Mensajes.h"
#include "roster/ui/ImpresionNomina.h"
#include "tests/roster/Listados.h"
#include "tests/support/Falla.h"
#include "tests/support/Prueba.h"

#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

using nomina::Listado;

namespace {

const char *const kTitulo = "Empresa: 30-10000001-2 ACME SA   Periodo: 2009/03  Secuencia: 0";

class ImpresionNominaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gEntorno().path = QDir::toNativeSeparators(carpeta.ruta());
    gSvrDatos().Desconectar();
    gSvrDatos().cConexion = prueba::CadenaPara(carpeta.archivo("DBTarvine.mdb"));
    // 2009/03: three rows, the second imported with incomplete data (-1, as
    // imports write it); 2009/04: no row flagged (0 and Null).
    gSvrDatos().Ejecutar(
        "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES "
        "('30-10000001-2', '2009/03', 0), ('30-10000001-2', '2009/04', 0)",
        db::adCmdText);
    gSvrDatos().Ejecutar(
        "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, ImpArt57, "
        "ControlImportacionAFIP) VALUES "
        "('30-10000001-2', '2009/03', 0, '20-12345678-6', 'Uno', 1.5, 0),"
        "('30-10000001-2', '2009/03', 0, '20-33333333-4', 'Dos', 2.5, -1),"
        "('30-10000001-2', '2009/03', 0, '27-11111111-7', 'Tres', 3.5, NULL),"
        "('30-10000001-2', '2009/04', 0, '20-12345678-6', 'Uno', 1.5, 0),"
        "('30-10000001-2', '2009/04', 0, '20-33333333-4', 'Dos', 2.5, NULL)",
        db::adCmdText);
    ui::prueba::Limpiar();
    formulario.setObjectName("FrmEmpleados");
    formulario.show();
  }
  void TearDown() override {
    gSvrDatos().Desconectar();
    ui::prueba::Limpiar();
  }
  // The roster of a period, read as the roster form reads it.
  db::Recordset Nomina(const QString &periodo) {
    return gSvrDatos().ObtenerRecordset(
        "SELECT * FROM Empleados WHERE CUIT = '30-10000001-2' AND Periodo = '" + periodo +
            "' AND Secuencia = 0 ORDER BY CUIL",
        false, db::adCmdText);
  }

  // Runs the print command answering the chooser with option `opcion` (-1:
  // Cancelar) and records the preview it shows.
  prueba::VistaPrevia Imprimir(const db::Recordset &nomina, int opcion) {
    const auto v = prueba::ResponderListado(opcion);
    nomina::ImprimirNomina(&formulario, nomina, "30-10000001-2 ACME SA", "2009/03", "0");
    return *v;
  }

  prueba::CarpetaPrograma carpeta;
  QDialog formulario;
};

}  // namespace

TEST_F(ImpresionNominaTest, CadaListadoConSuArchivoFilasYTitulo) {
  struct Caso {
    const char *periodo;
    int opcion;           // -1: cancelled
    const char *archivo;  // "": no preview
    int filas;
    QString formula;
    const char *mensaje;  // "": none
  };
  const QString titulo = kTitulo;
  const QList<Caso> casos = {
      {"2009/03", 0, "RpNomiApo.rpt", 3, titulo, ""},
      {"2009/03", 1, "RpNomiPersonal.rpt", 3, titulo, ""},
      {"2009/03", 2, "RpNomiPersonal.rpt", 1, titulo + " (Datos incompletos)", ""},
      {"2009/03", -1, "", -1, "", ""},
      {"2009/04", 2, "", -1, "", "No Existe Informacion Para La Consulta"},
  };
  for (const Caso &c : casos) {
    const std::string que = std::string(c.periodo) + " opción " + std::to_string(c.opcion);
    ui::prueba::Limpiar();
    db::Recordset nomina = Nomina(c.periodo);
    nomina.MoveLast();
    const qint64 marca = nomina.Bookmark();
    const prueba::VistaPrevia v = Imprimir(nomina, c.opcion);
    EXPECT_EQ(v.vista, *c.archivo != 0) << que;
    EXPECT_EQ(v.archivo, c.archivo) << que;
    EXPECT_EQ(v.filas, c.filas) << que;
    EXPECT_EQ(v.formula, c.formula) << que;
    if (v.vista) { EXPECT_EQ(v.duenio, &formulario) << que; }
    if (*c.mensaje) {
      ASSERT_EQ(ui::prueba::Mensajes().size(), 1) << que;
      EXPECT_EQ(ui::prueba::Mensajes()[0].Texto, c.mensaje);
      EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, "Aviso !! ");
      EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbCritical);
    } else {
      EXPECT_TRUE(ui::prueba::Mensajes().isEmpty()) << que;
    }
    EXPECT_EQ(nomina.Bookmark(), marca) << que;  // the form's row stays
    EXPECT_EQ(nomina.RecordCount(), c.periodo == QString("2009/03") ? 3 : 2) << que;
    EXPECT_NE(formulario.cursor().shape(), Qt::WaitCursor) << que;
  }
}

// The empty roster has no row: the message, no preview.
TEST_F(ImpresionNominaTest, NominaVaciaDaElMensaje) {
  for (int opcion : {0, 1}) {
    ui::prueba::Limpiar();
    const prueba::VistaPrevia v = Imprimir(Nomina("2010/01"), opcion);
    EXPECT_FALSE(v.vista);
    EXPECT_EQ(ui::prueba::UltimoMensaje(), "No Existe Informacion Para La Consulta");
  }
}

// Printed while a row is being edited: the copy holds the rows as they stand
// (the edited flag counts), and the edit and the current row stay as they
// were.
TEST_F(ImpresionNominaTest, UnaEdicionPendienteQuedaComoEstaba) {
  db::Recordset nomina = Nomina("2009/03");
  nomina.MoveFirst();
  nomina.SetValue("ControlImportacionAFIP", -1);
  nomina.SetValue("Nombre", "Uno editado");
  ASSERT_NE(nomina.EditMode(), db::adEditNone);
  const db::Recordset filas = nomina::FilasListado(nomina, Listado::Incompletos);
  EXPECT_EQ(nomina.EditMode(), db::adEditInProgress);
  EXPECT_EQ(nomina.AbsolutePosition(), 1);
  QStringList cuiles;
  for (const QVector<QVariant> &f : filas.ValoresVisibles())
    cuiles << f[filas.FieldIndex("CUIL")].toString() + " " + f[filas.FieldIndex("Nombre")].toString();
  EXPECT_EQ(cuiles, QStringList({"20-12345678-6 Uno editado", "20-33333333-4 Dos"}));
  EXPECT_EQ(filas.FieldCount(), nomina.FieldCount());  // every column of Empleados

  const prueba::VistaPrevia v = Imprimir(nomina, 2);
  EXPECT_EQ(v.filas, 2);
  EXPECT_EQ(nomina.EditMode(), db::adEditInProgress);
  EXPECT_EQ(nomina.Value("Nombre").toString(), "Uno editado");
  EXPECT_EQ(nomina.AbsolutePosition(), 1);
  nomina.CancelUpdate();
  EXPECT_EQ(nomina.Value("Nombre").toString(), "Uno");
}

// A row being added is not in the roster until saved: it is not printed, and
// an empty roster being added to still has nothing to print. The new row
// stays in its add.
TEST_F(ImpresionNominaTest, UnaFilaQueSeAgregaNoSeImprime) {
  for (const char *periodo : {"2009/03", "2010/01"}) {
    db::Recordset nomina = Nomina(periodo);
    const long antes = nomina.RecordCount();
    nomina.AddNew();
    nomina.SetValue("CUIL", "20-55555555-6");
    nomina.SetValue("ControlImportacionAFIP", -1);
    for (Listado l : {Listado::Aportes, Listado::Incompletos}) {
      const rpt::Reporte r = nomina::PrepararListado(nomina, l, kTitulo, gEntorno().path);
      const int esperadas = antes == 0 ? 0 : l == Listado::Aportes ? 3 : 1;
      EXPECT_EQ(r.EsNulo() ? 0 : r.Filas(), esperadas) << periodo;
    }
    EXPECT_EQ(nomina.EditMode(), db::adEditAdd);
    EXPECT_EQ(nomina.Value("CUIL").toString(), "20-55555555-6");
  }
}

TEST(ReglasImpresionNomina, RespuestasYMarcas) {
  EXPECT_EQ(nomina::ListadoElegido("0"), Listado::Aportes);
  EXPECT_EQ(nomina::ListadoElegido("1"), Listado::Personal);
  EXPECT_EQ(nomina::ListadoElegido("2"), Listado::Incompletos);
  for (const char *otra : {"", "3", "-1", " 0", "x"})
    EXPECT_EQ(nomina::ListadoElegido(otra), std::nullopt) << otra;
  EXPECT_EQ(nomina::TituloNomina("30-10000001-2 ACME SA", "2009/03", "0", Listado::Aportes), kTitulo);
  for (const QVariant &si : {QVariant(true), QVariant(-1), QVariant(1), QVariant(qint64(255))})
    EXPECT_TRUE(nomina::MarcaIncompleta(si)) << si.toString().toStdString();
  for (const QVariant &no : {QVariant(false), QVariant(0), db::Null(), QVariant()})
    EXPECT_FALSE(nomina::MarcaIncompleta(no)) << no.toString().toStdString();
}

// A text in the mark reads as every flag of the program does: only a number
// other than 0 or "true"/"verdadero" marks the row, never blanks or a word.
TEST(ReglasImpresionNomina, MarcaDeTexto) {
  for (const char *si : {"1", " -1 ", "Verdadero", "TRUE"})
    EXPECT_TRUE(nomina::MarcaIncompleta(QString(si))) << si;
  for (const char *no : {"0", "", "  ", "x", "falso", "false"})
    EXPECT_FALSE(nomina::MarcaIncompleta(QString(no))) << no;
}

// A company whose name has an apostrophe: the title prints whole, as typed.
TEST_F(ImpresionNominaTest, ApostrofeEnElTituloDelPdf) {
  const QString titulo =
      nomina::TituloNomina("30-10000001-2 O'Neil SA", "2009/03", "0", Listado::Incompletos);
  const rpt::Reporte r =
      nomina::PrepararListado(Nomina("2009/03"), Listado::Incompletos, titulo, gEntorno().path);
  ASSERT_FALSE(r.EsNulo());
  EXPECT_EQ(r.Formula(1), titulo);
  prueba::CarpetaTemporal tmp;
  const QString pdf = tmp.archivo("nomina.pdf");
  ASSERT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(pdf); }), QString());
  QProcess p;
  p.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString texto = QString::fromUtf8(p.readAllStandardOutput());
  const QString simple = texto.simplified();
  EXPECT_TRUE(simple.contains("Empresa: 30-10000001-2 O'Neil SA Periodo: 2009/03 Secuencia: 0 (Datos incompletos)"))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains("20-33333333-4")) << texto.toStdString();
  EXPECT_FALSE(texto.contains("20-12345678-6")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Página 1 de")) << texto.toStdString();
}
