// The issued-voucher consultation opened as the voucher form opens it: the
// company's register rows newest first, their cells and colours, the empty
// grid, and the printout handed to the report viewer.
#include "vouchers/ui/FrmConsultaBoletas.h"

#include "core/SvrDatos.h"
#include "platform/ui/Mensajes.h"
#include "shell/FrmViewer.h"
#include "tests/support/Prueba.h"
#include "vouchers/ui/FrmGenerarBoletas.h"
#include "vouchers/ui/Grilla.h"

#include "DatosBoletas.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const char *const kEmpresa = "30-10000001-2 Panadería L'Aurora";

class ConsultaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = carpeta.archivo("DBTarvine.mdb");
    ASSERT_TRUE(QFile::exists(base)) << "the program's database was not built";
    prueba::CrearBase(base, R"(
INSERT INTO Pagos (idPago, idTipoPago, Cuit, Periodo, Secuencia, Fecha, Deuda)
  VALUES (3, 'P', '30-10000001-2', '2024/03', 1, '2024-04-10', 1500.5);
INSERT INTO Pagos (idPago, idTipoPago, Cuit, Periodo, Secuencia, FechapagoAnterior, Dias, Deuda, Capital, Fecha)
  VALUES (7, 'I', '30-10000001-2', '2019/01', 0, '2019-07-31', 0, 146.34, 1000, '2019-07-20');
INSERT INTO Pagos (idPago, idTipoPago, Cuit, NroActa1, FechaACTA, Deuda, Capital, Interes, Fecha)
  VALUES (5, 'A', '30-10000001-2', 1234567, '2024-02-03', 2000, 1800, 200, '2024-05-02');
INSERT INTO Pagos (idPago, idTipoPago, Cuit, Periodo, Secuencia, Fecha, Deuda)
  VALUES (9, 'P', '30-71234567-1', '2024/03', 0, '2024-04-10', 99);
)");
    gSvrDatos().Desconectar();
    gSvrDatos().cConexion = prueba::CadenaPara(base);
    ui::prueba::Limpiar();
  }
  void TearDown() override {
    gSvrDatos().Desconectar();
    ui::prueba::Limpiar();
  }

  // Opens the consultation as the voucher form does and hands the open form
  // to `usar`, then closes it with "&Salir".
  void Consultar(const QString &empresa, std::function<void(FrmConsultaBoletas *)> usar) {
    bool abierta = false;
    ui::prueba::SiguienteDialogo([&](QDialog *d) {
      auto *f = qobject_cast<FrmConsultaBoletas *>(d);
      ASSERT_NE(f, nullptr);
      abierta = true;
      usar(f);
      QTest::mouseClick(f->Cancelar, Qt::LeftButton);
      EXPECT_FALSE(f->isVisible());
    });
    FrmConsultaBoletas f(gSvrDatos());
    f.cEmpresa = empresa;
    ui::EjecutarModal(&f);
    EXPECT_TRUE(abierta);
  }

  prueba::CarpetaPrograma carpeta;
  QString base;
};

QString Celda(FrmConsultaBoletas *f, int fila, int col) { return grilla::Texto(f->MSH, fila, col); }

}  // namespace

TEST_F(ConsultaTest, FilasDeLaEmpresaMasNuevasPrimero) {
  Consultar(kEmpresa, [](FrmConsultaBoletas *f) {
    EXPECT_EQ(f->windowTitle(), "Consulta- Seleccion de Boletas Impresas");
    EXPECT_EQ(f->size(), QSize(708, 369));
    EXPECT_EQ(f->LbEmpresa->text(), kEmpresa);
    QTableWidget *g = f->MSH;
    ASSERT_EQ(g->rowCount(), 4);  // titles and the company's three rows
    ASSERT_EQ(g->columnCount(), 12);
    const QStringList titulos{"Reg", "T.Pago", "Periodo", "Sec.", "Fecha", "Deposito", "Capital",
                              "Interes", "NºActa", "F.Acta", "Dias", "F.Pago"};
    const int anchos[] = {600, 1200, 800, 400, 1000, 1000, 1000, 1000, 1000, 1000, 800, 1000};
    for (int c = 0; c < 12; ++c) {
      EXPECT_EQ(Celda(f, 0, c), titulos[c]);
      // The designed width, wider where the title or a value needs it.
      EXPECT_GE(g->columnWidth(c), grilla::Pixeles(anchos[c])) << c;
    }
    const QStringList filas[] = {
        {"7", "INTERESES", "2019/01", "0", "20/07/2019", "146,34", "1.000,00", "", "", "", "0", "31/07/2019"},
        {"5", "ACTAS", "", "", "02/05/2024", "2.000,00", "1.800,00", "200,00", "1234567", "03/02/2024", "", ""},
        {"3", "APORTES", "2024/03", "1", "10/04/2024", "1.500,50", "", "", "", "", "", ""},
    };
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 12; ++c) EXPECT_EQ(Celda(f, r + 1, c), filas[r][c]) << r << "," << c;

    // Only the type cell is marked: bold, and coloured for interest and records.
    const QColor normal = g->item(1, 0)->background().color();
    const struct {
      int fila;
      QColor fondo;
    } colores[] = {{1, QColor(0, 128, 128)}, {2, QColor(255, 0, 0)}};
    for (const auto &c : colores) {
      QTableWidgetItem *tipo = g->item(c.fila, 1);
      EXPECT_TRUE(tipo->font().bold());
      EXPECT_EQ(tipo->background().color(), c.fondo);
      EXPECT_EQ(tipo->foreground().color(), QColor(Qt::white));
      for (int col : {0, 2, 5, 11}) {
        EXPECT_FALSE(g->item(c.fila, col)->font().bold());
        EXPECT_EQ(g->item(c.fila, col)->background().color(), normal);
      }
    }
    EXPECT_TRUE(g->item(3, 1)->font().bold());
    EXPECT_EQ(g->item(3, 1)->background().style(), Qt::NoBrush);
  });
}

// The printout: the rows in the grid's order and the company in formula 1,
// as a literal with its quote doubled; the grid is left as it was.
TEST_F(ConsultaTest, ImprimirEnElVisor) {
  Consultar(kEmpresa, [](FrmConsultaBoletas *f) {
    rpt::Reporte visto;
    ui::prueba::SiguienteDialogo([&](QDialog *d) {
      auto *v = qobject_cast<FrmViewer *>(d);
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v->parentWidget(), f);
      visto = v->Reporte;
    });
    QTest::mouseClick(f->CmImprimir, Qt::LeftButton);
    ASSERT_FALSE(visto.EsNulo());
    EXPECT_TRUE(visto.Valido());
    EXPECT_EQ(visto.Archivo(), "RpPagos.rpt");
    EXPECT_EQ(visto.Filas(), 3);
    EXPECT_EQ(visto.Formula(1), QString("Empresa: ") + kEmpresa);
    EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
    EXPECT_EQ(Celda(f, 1, 0), "7");
  });
}

// A company without rows (or the prompt item) shows an empty grid without
// titles and refuses to print.
TEST_F(ConsultaTest, SinFilas) {
  for (const QString &empresa : {QString("30-50000000-3 ZETA HNOS"), QString("Debe seleccionar una Empresa")}) {
    ui::prueba::Limpiar();
    Consultar(empresa, [](FrmConsultaBoletas *f) {
      EXPECT_EQ(f->MSH->rowCount(), 2);
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < f->MSH->columnCount(); ++c) EXPECT_EQ(Celda(f, r, c), "");
      bool visor = false;
      ui::prueba::SiguienteDialogo([&](QDialog *) { visor = true; });
      QTest::mouseClick(f->CmImprimir, Qt::LeftButton);
      EXPECT_FALSE(visor);
      ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
      EXPECT_EQ(ui::prueba::Mensajes()[0].Texto, kMsgSinInformacion);
      EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, kTituloAviso);
      EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbCritical);
      ui::prueba::SiguienteDialogo(nullptr);
    });
  }
}

// A register that cannot be read is told, and the form opens empty.
TEST_F(ConsultaTest, RegistroIlegible) {
  prueba::CrearBase(base, "DROP TABLE Pagos");
  Consultar(kEmpresa, [](FrmConsultaBoletas *f) {
    EXPECT_EQ(f->MSH->rowCount(), 2);
    ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
    EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbCritical);
    EXPECT_TRUE(ui::prueba::UltimoMensaje().contains("Pagos", Qt::CaseInsensitive))
        << ui::prueba::UltimoMensaje().toStdString();
  });
}

// A CUIT with a quote selects nothing: it is a parameter. Pasted into the
// SQL, this text (within the 13 characters the form takes) would be valid
// and select every company's payments.
TEST_F(ConsultaTest, LaEmpresaEsUnParametro) {
  const QString pegado = "x' OR '1'='1";
  ASSERT_LE(pegado.size(), 13);
  Consultar(pegado, [](FrmConsultaBoletas *f) {
    EXPECT_EQ(f->MSH->rowCount(), 2);
    EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  });
  // The same text pasted into the SQL selects the stored payments.
  SvrDatos s;
  s.cConexion = prueba::CadenaPara(base);
  const db::Recordset rs = s.ObtenerRecordset(
      "SELECT COUNT(*) FROM Pagos WHERE Cuit = '" + pegado + "'", true, db::adCmdText);
  ASSERT_FALSE(rs.Eof());
  EXPECT_GT(rs.Value(0).toInt(), 0);
}

// "&Consulta" of the voucher form opens the consultation modally over it for
// the company of its list; when it closes, the sequence lists are back on
// "0-Original".
TEST_F(ConsultaTest, DesdeLaFormaDeBoletas) {
  FrmGenerarBoletas boletas(gSvrDatos());
  boletas.nEmpresa = 1;
  boletas.lDDJJ = true;
  boletas.Decla = boletas_prueba::Decla("2024/03", 0, boletas_prueba::Montos(), "30-10000001-2");
  boletas.show();
  QApplication::setActiveWindow(&boletas);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&boletas));
  boletas.Combo1->setCurrentIndex(2);
  const QString empresa = boletas.CboEmpresas->currentText();
  ASSERT_TRUE(empresa.startsWith("30-10000001-2 "));

  bool abierta = false;
  ui::prueba::SiguienteDialogo([&](QDialog *d) {
    auto *f = qobject_cast<FrmConsultaBoletas *>(d);
    ASSERT_NE(f, nullptr);
    abierta = true;
    EXPECT_EQ(f->parentWidget(), &boletas);
    EXPECT_EQ(f->LbEmpresa->text(), empresa);
    EXPECT_EQ(Celda(f, 1, 0), "7");
    EXPECT_EQ(boletas.Combo1->currentIndex(), 2);
    QTest::mouseClick(f->Cancelar, Qt::LeftButton);
  });
  QTest::mouseClick(boletas.Consulta, Qt::LeftButton);
  EXPECT_TRUE(abierta);
  EXPECT_EQ(boletas.Combo1->currentText(), "0-Original");
}
