// The voucher printers: each routine's report file, formulas, zoom and bound
// row, captured from the viewer it opens over the voucher form; the rate
// texts by period.
#include "DatosBoletas.h"
#include "vouchers/CodigoPago.h"
#include "vouchers/ui/FrmGenerarBoletas.h"
#include "vouchers/ui/ImpresionBoletas.h"
#include "vouchers/PeriodosBoletas.h"
#include "vouchers/RegistroBoleta.h"

#include "core/Version.h"
#include "platform/db/Ado.h"
#include "platform/ui/Mensajes.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <gtest/gtest.h>

using namespace boletas;
using namespace boletas_prueba;

namespace {

using ImpresionBoletasTest = FormularioBoletas;

db::Recordset Periodo(const QString &periodo, double deposito) {
  return RegistroDeDeclaracion("D", kDifArt55, Decla(periodo), QDateTime(QDate(2024, 5, 2), QTime(10, 0)),
                               deposito);
}

QString Version() {
  return QStringLiteral("%1.%2.%3").arg(kVersionMayor).arg(kVersionMenor).arg(kVersionRevision);
}

}  // namespace

// Every routine, one row of the table: its file (case as written), title,
// zoom, the code in formula 6 and its Code 128 text in the bound row, and
// the record as the routine leaves it.
TEST_F(ImpresionBoletasTest, CadaRutinaSuInforme) {
  f = AbrirFormulario(Decla("2014/07"));
  struct Caso {
    Impresora rutina;
    QString archivo, titulo;
    int zoom;
    bool acta;
  } casos[] = {
      {Impresora::Aportes, "RpBoleta.rpt", "PAGO DE APORTES", 75, false},
      {Impresora::Intereses, "RpBoletaI.rpt", "PAGO DE INTERESES", 75, false},
      {Impresora::Actas, "RpBoletaAc.rpt", "PAGO DE ACTAS", 75, true},
      {Impresora::InteresesExtraordinarios, "RpBoletaIKOLT.rpt", "PAGO DE INTERESES EXTRAORDINARIO", 75, false},
      {Impresora::ExtraordinarioObraSocial, "rpBoletaKOLT.rpt", "PAGO APORTE EXTRAORDINARIO", 100, false},
      {Impresora::Extraordinario, "RpBoletaE.rpt", "PAGO APORTE EXTRAORDINARIO", 100, false},
      {Impresora::Decreto665, "RpBoletaE.rpt", "PAGO APORTE Dto.665/19 (9%)", 100, false},
      {Impresora::DifArt55, "RpBoletaE.rpt", "PAGO DIF ART 55", 100, false},
      {Impresora::DifArt58, "RpBoletaE.rpt", "PAGO DIF ART 58", 100, false},
      {Impresora::DifExtraordinario, "RpBoletaE.rpt", "DIF APORTE EXTRAORDINARIO", 100, false},
  };
  const QString hoy = QDate::currentDate().toString("dd/MM/yyyy");
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.titulo.toStdString() + " " + c.archivo.toStdString());
    const bool aportes = c.rutina == Impresora::Aportes;
    db::Recordset registro = aportes ? f->Decla : c.acta ? ActaDePrueba() : Periodo("2014/07", 12.3456);
    const QString esperado = ArmarCodigoBarras(registro, Datos(c.rutina).Tipo);
    auto visores = CapturarVisores(1);
    f->Imprimir(int(c.rutina), registro);
    ASSERT_EQ(visores->size(), 1);
    const VisorCapturado &v = visores->at(0);
    EXPECT_EQ(v.Archivo, c.archivo);
    EXPECT_TRUE(v.Reporte.Imprimible()) << v.Reporte.Error().toStdString();
    EXPECT_EQ(v.Zoom, c.zoom);
    EXPECT_EQ(v.Formula(1), " ACME S.A.");  // the blank after the CUIT stays
    EXPECT_EQ(v.Formula(4), hoy + "  v" + Version());
    EXPECT_EQ(v.Formula(5), c.titulo);
    EXPECT_EQ(v.Reporte.Filas(), 1);
    // Formula 6 is the whole code with its check digit; the bars are its
    // Code 128 text, in PersonalMonotributo on the declaration's row.
    const QString codigo = v.Formula(6);
    EXPECT_EQ(codigo, esperado);
    EXPECT_EQ(codigo.size(), QString(Datos(c.rutina).Tipo).endsWith("O") ? 58 : 60);
    const QString campo = aportes ? "PersonalMonotributo" : "CodeBar";
    EXPECT_EQ(v.Valor(campo).toString(), CodificarCode128(codigo));
    if (aportes) {
      EXPECT_FALSE(v.Valor("CodeBar").isValid());  // the declaration's row has none
      EXPECT_EQ(v.Formula(2), f->LbDatosDj[5]->text());
    }
    // Only the inspection-record voucher closes its record.
    EXPECT_EQ(registro.State(), c.acta ? db::adStateClosed : db::adStateOpen);
    // The sequence lists are back at "0-Original" after each viewer.
    EXPECT_EQ(f->Combo1->currentIndex(), 0);
  }
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

// "E" and "E6" hand the report the deposit rounded to the cent; the code
// was built from the same cents. The others hand it as computed.
TEST_F(ImpresionBoletasTest, ElDepositoRedondeado) {
  f = AbrirFormulario(Decla("2014/07"));
  struct Caso {
    Impresora rutina;
    double entregado;
  } casos[] = {
      {Impresora::Extraordinario, 12.35},
      {Impresora::Decreto665, 12.35},
      {Impresora::DifArt55, 12.3456},
      {Impresora::DifExtraordinario, 12.3456},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(Datos(c.rutina).Titulo);
    db::Recordset registro = Periodo("2014/07", 12.3456);
    auto visores = CapturarVisores(1);
    f->Imprimir(int(c.rutina), registro);
    ASSERT_EQ(visores->size(), 1);
    EXPECT_DOUBLE_EQ(visores->at(0).Valor("Deposito").toDouble(), c.entregado);
    EXPECT_EQ(visores->at(0).Formula(6).mid(4, 9), "000001235");
  }
}

// A record without a row: the message, and no viewer.
TEST_F(ImpresionBoletasTest, SinFilaNoHayBoleta) {
  f = AbrirFormulario(Decla("2014/07"));
  db::Recordset vacio = NuevoRegistroPeriodo();
  vacio.Delete();
  vacio.MoveNext();
  auto visores = CapturarVisores(1);
  f->Imprimir(int(Impresora::DifArt55), vacio);
  EXPECT_TRUE(visores->isEmpty());
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::Mensajes()[0].Texto, "No Existe Informacion Para La Consulta");
  EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, "Aviso !! ");
  EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbCritical);
}

// The rate texts where they switch; the contributions voucher sets 7, 8, 9,
// the interest voucher 7 (Art. 58) and 8 (Art. 55).
TEST_F(ImpresionBoletasTest, LosTextosDeTasas) {
  struct Caso {
    TextoTasa texto;
    QString periodo, esperado;
  } casos[] = {
      {TextoTasa::AportesArt55, "2008/04", "(0,3 %)"},   {TextoTasa::AportesArt55, "2008/05", "(1 %)"},
      {TextoTasa::AportesArt55, "2014/06", "(1 %)"},     {TextoTasa::AportesArt55, "2014/07", "(2 %)"},
      {TextoTasa::AportesArt58, "2012/07", "( 1,5 %)"},  {TextoTasa::AportesArt58, "2012/08", "( 2,5 %)"},
      {TextoTasa::AportesArt58, "2013/06", "( 2,5 %)"},  {TextoTasa::AportesArt58, "2013/07", "( 3,5 %)"},
      {TextoTasa::AportesArt57, "2015/06", "(2,5%)"},    {TextoTasa::AportesArt57, "2015/07", "(3,0%)"},
      {TextoTasa::InteresesArt55, "2008/04", "( 0,3%)"}, {TextoTasa::InteresesArt55, "2014/07", "( 1 %)"},
      {TextoTasa::InteresesArt55, "2024/01", "( 1 %)"},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(TextoDeTasa(c.texto, c.periodo), c.esperado) << c.periodo.toStdString();

  f = AbrirFormulario(Decla("2013/07"));
  auto visores = CapturarVisores(2);
  f->Imprimir(int(Impresora::Aportes), f->Decla);
  db::Recordset interes = Periodo("2008/04", 1);
  f->Imprimir(int(Impresora::Intereses), interes);
  ASSERT_EQ(visores->size(), 2);
  EXPECT_EQ(visores->at(0).Formula(7), "(1 %)");
  EXPECT_EQ(visores->at(0).Formula(8), "( 3,5 %)");
  EXPECT_EQ(visores->at(0).Formula(9), "(2,5%)");
  EXPECT_EQ(visores->at(1).Formula(7), "( 1,5 %)");
  EXPECT_EQ(visores->at(1).Formula(8), "( 0,3%)");
  EXPECT_TRUE(visores->at(1).Formula(9).isEmpty());
}
