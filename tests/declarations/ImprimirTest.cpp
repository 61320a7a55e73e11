// The declarations form's print button driven as a user drives it: the
// refusals, the chooser, and each report previewed modally over the form
// with its file, formula texts and rows; the saved PDF read back; the
// extraordinary amount of the shown declaration, never the one shown before.
#include "BaseDJ.h"
#include "core/Entorno.h"
#include "declarations/ui/FrmDeclaracionJurada.h"
#include "platform/db/Ado.h"
#include "platform/report/VisorReporte.h"
#include "platform/ui/Mensajes.h"
#include "shell/FrmListados.h"
#include "shell/FrmViewer.h"
#include "tests/support/Lectura.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

using prueba::kAcme;

namespace {

// What the preview showed.
struct Vista {
  bool vista = false;
  QString archivo;
  QMap<int, QString> formulas;  // 1 to 9, plain texts
  QStringList campos;
  QList<QVariantMap> filas;
  QWidget *duenio = nullptr;
  int zoom = 0;
  bool esperaSobreFormulario = false;
  bool pdf = false;
};

class ImprimirTest : public prueba::BaseDJ {
 protected:
  void SetUp() override {
    prueba::BaseDJ::SetUp();
    gEntorno().path = QDir::toNativeSeparators(carpeta.ruta());
  }
  void TearDown() override {
    f.reset();
    prueba::BaseDJ::TearDown();
  }

  // ACME ("D'Angelo SA") with a totalled 2017/01-1, a never-totalled
  // 2017/01-0 and a totalled 2011/04-0.
  void ConAcme() {
    Sql(QString("DELETE FROM Empresa WHERE idEmpresa <> '%1';"
                "INSERT INTO Empresa (idEmpresa, Nombre, NroKOLT, NroZUR, NroVortan) "
                "  VALUES ('%2', 'D''Angelo SA', '1234', '56789', '4321');"
                "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ, FechaPresentacion, "
                "  PersonalMJ, PersonalJC, PersonalOS, PersonalZUR, PersonalMonotributo, RemuImponible, "
                "  RemuImponibleOS, RemuImponibleZUR, AporteOS_Personales, AporteOS_Contribuciones, "
                "  Aporte1273, AporteArt57, AporteArt58, AporteArt55, ControlImportacionAFIP, AporteEspecial) "
                "VALUES ('%2', '2017/01', 1, '%3', '2017-02-10 00:00:00', 2, 3, 4, 5, '3', 41234.5, "
                "  38765.25, 30100, 1162.96, 2325.92, 310.4, 752.5, 1505, 752.5, 0, 1234.56);"
                "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ) VALUES ('%2', '2017/01', 0, '%3');"
                "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ, FechaPresentacion, "
                "  PersonalMJ, PersonalJC, AporteEspecial) "
                "VALUES ('%2', '2011/04', 0, '%3', '2011-05-10 00:00:00', 1, 1, 100);")
            .arg(prueba::kEjemplo, kAcme, prueba::kVersion));
  }
  void Abrir() { ASSERT_TRUE(AbrirFormulario(f)); }
  template <class T = QWidget>
  T *W(const QString &nombre) {
    T *w = f->findChild<T *>(nombre);
    EXPECT_TRUE(w) << nombre.toStdString();
    return w;
  }
  void Clic(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
  void Imprimir() { Clic(W<QPushButton>("CmImprimir")); }
  QString Dato(int i) { return W<QLabel>(QString("LbDatosDj(%1)").arg(i))->text(); }
  // Clicks grid row k (0-based) as the user does.
  void Fila(int k) {
    QTableWidget *g = W<QTableWidget>("MSH1");
    Clic(g);  // focus first, then the row's cell
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(k, 0)).center());
    ASSERT_EQ(g->currentRow(), k);
  }

  // Queues the chooser's answer (option 0-2, -1 cancels) and, for an
  // option, the preview's: it records what the preview shows, saves it as
  // PDF through its own button when `pdf` is given, and closes it.
  std::shared_ptr<Vista> Responder(int opcion, const QString &pdf = QString()) {
    auto v = std::make_shared<Vista>();
    ui::prueba::SiguienteDialogo([opcion](QDialog *d) {
      auto *l = qobject_cast<FrmListados *>(d);
      ASSERT_TRUE(l);
      EXPECT_TRUE(l->DDJJ->isVisible());
      EXPECT_TRUE(l->OptDDJJ[0]->isChecked());  // preselected
      if (opcion < 0) {
        QTest::mouseClick(l->Cancelar, Qt::LeftButton);
        return;
      }
      QTest::mouseClick(l->OptDDJJ[opcion], Qt::LeftButton, {}, QPoint(8, 12));
      QTest::mouseClick(l->Aceptar, Qt::LeftButton);
    });
    if (opcion < 0) return v;
    ui::prueba::SiguienteDialogo([this, v, pdf](QDialog *d) {
      auto *visor = qobject_cast<FrmViewer *>(d);
      ASSERT_TRUE(visor);
      v->vista = true;
      const rpt::Reporte &r = visor->Reporte;
      v->archivo = r.Archivo();
      for (int n = 1; n <= 9; ++n) v->formulas.insert(n, r.Formula(n));
      v->campos = r.Campos();
      for (int i = 0; i < r.Filas(); ++i) {
        QVariantMap fila;
        for (const QString &c : v->campos) fila.insert(c, r.Valor(i, c));
        v->filas << fila;
      }
      v->duenio = visor->parentWidget();
      v->zoom = visor->CRViewer1()->Zoom();
      v->esperaSobreFormulario = f->cursor().shape() == Qt::WaitCursor;
      if (!pdf.isEmpty()) {
        ui::prueba::SiguienteArchivo(pdf);
        QTest::mouseClick(visor->findChild<QToolButton *>("cmdGuardarPdf"), Qt::LeftButton);
        v->pdf = QFile::exists(pdf);
      }
      visor->close();
    });
    return v;
  }
  // The one message shown since the last check, then forgotten.
  ui::MensajeMostrado UnMensaje() {
    const auto m = ui::prueba::Mensajes();
    EXPECT_EQ(m.size(), 1);
    ui::prueba::Limpiar();
    return m.isEmpty() ? ui::MensajeMostrado{} : m[0];
  }

  std::unique_ptr<FrmDeclaracionJurada> f;
};

}  // namespace

TEST_F(ImprimirTest, DeclaracionResumenYTodasConSusDatos) {
  ConAcme();
  Abrir();
  ASSERT_EQ(f->Modelo().Periodo(), "2017/01");
  ASSERT_EQ(f->Modelo().Secuencia(), 1);
  EXPECT_EQ(W<QPushButton>("CmImprimir")->text(), "&Imprimir");

  // The declaration.
  auto v = Responder(0);
  Imprimir();
  ASSERT_TRUE(v->vista);
  EXPECT_EQ(v->archivo, "Rpddjj.rpt");
  EXPECT_EQ(v->duenio, f.get());
  EXPECT_EQ(v->zoom, rpt::VisorReporte::kZoomInicial);
  EXPECT_TRUE(v->esperaSobreFormulario);
  EXPECT_NE(f->cursor().shape(), Qt::WaitCursor);
  const QMap<int, QString> formulas{{1, ""},        {2, ""},        {3, " v19.0.0"}, {4, "(2 %)"},
                                    {5, "(3,5 %)"}, {6, "(3,0 %)"}, {7, "1.234,56"}, {8, ""},
                                    {9, ""}};
  EXPECT_EQ(v->formulas, formulas);
  EXPECT_EQ(v->campos,
            (QStringList{"Cuit", "Nombre", "Periodo", "NroKolt", "NroZUR", "NroVortan", "PersonalMJ",
                         "PersonalJC", "PersonalOS", "PersonalMonotributo", "RemuImponibleOS",
                         "AporteOSAP", "AporteOSCon", "AporteOS", "PersonalTotal", "PersonalZUR",
                         "RemuImponibleZUR", "AporteArt57", "RemuImponible", "AporteArt58",
                         "AporteVortan", "Aporte1273"}));
  ASSERT_EQ(v->filas.size(), 1);
  const QVariantMap fila = v->filas[0];
  EXPECT_EQ(fila["Cuit"].toString(), kAcme);
  EXPECT_EQ(fila["Nombre"].toString(), "D'Angelo SA");
  EXPECT_EQ(fila["Periodo"].toString(), "2017/01");
  EXPECT_EQ(fila["NroKolt"].toString(), "1234");
  EXPECT_EQ(fila["NroVortan"].toString(), "4321");
  EXPECT_EQ(fila["PersonalMonotributo"].typeId(), QMetaType::Int);
  EXPECT_EQ(fila["PersonalMonotributo"].toInt(), 3);
  EXPECT_EQ(fila["PersonalTotal"].toInt(), 5);
  EXPECT_DOUBLE_EQ(fila["AporteOS"].toDouble(), 1162.96 + 2325.92 + 310.4);
  EXPECT_DOUBLE_EQ(fila["AporteOSAP"].toDouble(), 1162.96);
  EXPECT_DOUBLE_EQ(fila["AporteVortan"].toDouble(), 752.5);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());

  // The work summary: the same row, no formula.
  v = Responder(2);
  Imprimir();
  ASSERT_TRUE(v->vista);
  EXPECT_EQ(v->archivo, "RpddjjH.rpt");
  EXPECT_EQ(v->duenio, f.get());
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(v->formulas[n], "") << n;
  ASSERT_EQ(v->filas.size(), 1);
  EXPECT_EQ(v->filas[0], fila);

  // Every declaration of the company, newest first, every column; the
  // company as the list shows it, its quote as typed.
  v = Responder(1);
  Imprimir();
  ASSERT_TRUE(v->vista);
  EXPECT_EQ(v->archivo, "RpTotalDJ.rpt");
  EXPECT_EQ(v->formulas[1], QString(kAcme) + " D'Angelo SA");
  QStringList columnas;
  const db::Recordset &rs = f->Modelo().rsDeclaraciones();
  for (int i = 0; i < rs.FieldCount(); ++i) columnas << rs.FieldDef(i).Name;
  EXPECT_EQ(v->campos, columnas);
  EXPECT_TRUE(v->campos.contains("AporteEspecial"));
  QStringList claves;
  for (const QVariantMap &d : v->filas) claves << d["Periodo"].toString() + "-" + d["Secuencia"].toString();
  EXPECT_EQ(claves, (QStringList{"2017/01-1", "2017/01-0", "2011/04-0"}));
  // The shown declaration is still the current one.
  EXPECT_EQ(f->Modelo().Actual(), 1);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

TEST_F(ImprimirTest, ExtraordinarioDeLaDeclaracionMostrada) {
  ConAcme();
  Abrir();
  // Totalled 2017/01-1 first: its amount in formula 7.
  ASSERT_EQ(Dato(0), "1.234,56");
  auto v = Responder(0);
  Imprimir();
  EXPECT_EQ(v->formulas[7], "1.234,56");
  // Then the never-totalled 2017/01-0: the label keeps the other's amount,
  // the report does not.
  Fila(1);
  ASSERT_EQ(f->Modelo().Secuencia(), 0);
  v = Responder(0);
  Imprimir();
  ASSERT_TRUE(v->vista);
  EXPECT_EQ(v->filas[0]["Periodo"].toString(), "2017/01");
  EXPECT_TRUE(db::IsNull(v->filas[0]["PersonalTotal"]));
  EXPECT_EQ(v->formulas[7], "");
  EXPECT_EQ(v->formulas[2], "");
  // 2011/04 (in the report's window): the line's title and its amount, as
  // the summary computes it (0.081 × 100 + 0.025 × 100).
  Fila(2);
  ASSERT_EQ(Dato(0), "10,60");
  v = Responder(0);
  Imprimir();
  EXPECT_EQ(v->formulas[1], "Aporte Extraordinario Solidario:");
  EXPECT_EQ(v->formulas[2], "10,60");
  EXPECT_EQ(v->formulas[7], "");
  EXPECT_EQ(v->formulas[4], "(1 %)");
  // Moved with the keyboard: the row reached is the one shown and printed.
  QTest::keyClick(W<QTableWidget>("MSH1"), Qt::Key_Up);
  ASSERT_EQ(f->Modelo().Secuencia(), 0);
  ASSERT_EQ(f->Modelo().Periodo(), "2017/01");
  v = Responder(2);
  Imprimir();
  EXPECT_EQ(v->filas[0]["Periodo"].toString(), "2017/01");
  EXPECT_TRUE(db::IsNull(v->filas[0]["AporteOS"]));
}

TEST_F(ImprimirTest, Negativas) {
  ConAcme();
  // A third company: the prompt is selected.
  Sql("INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('30-50000000-3', 'ZETA SA');");
  Abrir();
  ASSERT_EQ(W<QComboBox>("CboEmpresas")->currentIndex(), 0);
  Responder(0);
  Imprimir();
  auto m = UnMensaje();
  EXPECT_EQ(m.Texto, "Debe seleccionar una Empresa valida");
  EXPECT_EQ(m.Icono(), ui::vbInformation);
  EXPECT_EQ(m.Titulo, ui::kTituloAplicacion);
  ui::prueba::Limpiar();

  // ZETA has no declaration: all three options say so.
  W<QComboBox>("CboEmpresas")->setCurrentIndex(2);
  ASSERT_EQ(f->Modelo().Cuit(), "30-50000000-3");
  for (int opcion : {0, 1, 2}) {
    const auto v = Responder(opcion);
    Imprimir();
    EXPECT_FALSE(v->vista) << opcion;
    m = UnMensaje();
    EXPECT_EQ(m.Texto, "No Existe Informacion Para La Consulta") << opcion;
    EXPECT_EQ(m.Titulo, "Aviso !! ") << opcion;
    EXPECT_EQ(m.Icono(), ui::vbCritical) << opcion;
    ui::prueba::Limpiar();  // the preview's answer was not used
  }
  EXPECT_NE(f->cursor().shape(), Qt::WaitCursor);

  // A cancelled chooser: nothing.
  W<QComboBox>("CboEmpresas")->setCurrentIndex(3);
  ASSERT_EQ(f->Modelo().Cuit(), kAcme);
  const auto v = Responder(-1);
  Imprimir();
  EXPECT_FALSE(v->vista);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

TEST_F(ImprimirTest, SinNingunaEmpresa) {
  Sql("DELETE FROM Empresa;");
  Abrir();
  ASSERT_EQ(W<QComboBox>("CboEmpresas")->currentIndex(), -1);
  const auto v = Responder(0);
  Imprimir();
  EXPECT_FALSE(v->vista);
  EXPECT_EQ(UnMensaje().Texto, "Debe seleccionar una Empresa valida");
  ui::prueba::Limpiar();
}

TEST_F(ImprimirTest, NominaIncompletaNoImprime) {
  ConAcme();
  Sql(QString("UPDATE DeclaracionesJuradas SET ControlImportacionAFIP = 2 WHERE CUIT = '%1' "
              "AND Periodo = '2017/01' AND Secuencia = 1").arg(kAcme));
  Abrir();
  ASSERT_FALSE(f->AvisoNomina().isEmpty());
  const auto v = Responder(0);
  Imprimir();
  EXPECT_FALSE(v->vista);
  const auto m = UnMensaje();
  EXPECT_EQ(m.Texto, "Debe Completar los datos faltantes en la nomina de empleados para generar la DDJJ");
  EXPECT_EQ(m.Icono(), ui::vbInformation);
  EXPECT_EQ(m.Titulo, ui::kTituloAplicacion);
  ui::prueba::Limpiar();
  // The 2011/04 declaration's roster is complete: it prints.
  Fila(2);
  ASSERT_TRUE(f->AvisoNomina().isEmpty());
  const auto otra = Responder(0);
  Imprimir();
  EXPECT_TRUE(otra->vista);
}

TEST_F(ImprimirTest, UnValorIlegibleMuestraSuErrorYNadaCambia) {
  ConAcme();
  Sql(QString("UPDATE DeclaracionesJuradas SET PersonalMonotributo = 'tres' WHERE CUIT = '%1' "
              "AND Periodo = '2017/01' AND Secuencia = 1").arg(kAcme));
  Abrir();
  const auto v = Responder(0);
  Imprimir();
  EXPECT_FALSE(v->vista);
  const auto m = UnMensaje();
  EXPECT_FALSE(m.Texto.isEmpty());
  EXPECT_EQ(m.Icono(), 0);
  ui::prueba::Limpiar();
  EXPECT_NE(f->cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(f->Modelo().Actual(), 1);
  EXPECT_EQ(Dato(0), "1.234,56");
}

// Each report saved as PDF from its preview and read back: the company's
// name with its quote, the figures of the summary, the rate texts.
TEST_F(ImprimirTest, PdfDeCadaInforme) {
  ConAcme();
  Abrir();
  prueba::CarpetaTemporal salida;
  const QStringList figuras{Dato(9), Dato(10), Dato(11), Dato(13), Dato(14),
                            Dato(15), Dato(16), Dato(17), Dato(18), Dato(21)};
  ASSERT_EQ(figuras[0], "41.234,50");

  auto v = Responder(0, salida.archivo("declaracion.pdf"));
  Imprimir();
  ASSERT_TRUE(v->pdf);
  QString t = prueba::TextoPdf(salida.archivo("declaracion.pdf"));
  EXPECT_TRUE(t.contains("D'Angelo SA")) << t.toStdString();
  EXPECT_TRUE(t.contains(kAcme));
  EXPECT_TRUE(t.contains("2017/01"));
  for (const QString &cifra : figuras) EXPECT_TRUE(t.contains(cifra)) << cifra.toStdString();
  EXPECT_TRUE(t.contains(Dato(0)));  // the extraordinary amount
  for (const char *tasa : {"(2 %)", "(3,5 %)", "(3,0 %)"}) EXPECT_TRUE(t.contains(tasa)) << tasa;
  EXPECT_TRUE(t.contains("v19.0.0"));

  v = Responder(2, salida.archivo("resumen.pdf"));
  Imprimir();
  ASSERT_TRUE(v->pdf);
  t = prueba::TextoPdf(salida.archivo("resumen.pdf"));
  EXPECT_TRUE(t.contains("Resumen de Trabajo"));
  EXPECT_TRUE(t.contains("D'Angelo SA"));
  for (const QString &cifra : figuras) EXPECT_TRUE(t.contains(cifra)) << cifra.toStdString();

  v = Responder(1, salida.archivo("todas.pdf"));
  Imprimir();
  ASSERT_TRUE(v->pdf);
  t = prueba::TextoPdf(salida.archivo("todas.pdf"));
  EXPECT_TRUE(t.contains(QString(kAcme) + " D'Angelo SA")) << t.toStdString();
  const int p2017 = t.indexOf("2017/01"), p2011 = t.indexOf("2011/04");
  EXPECT_GE(p2017, 0);
  EXPECT_GT(p2011, p2017);  // newest first
  EXPECT_TRUE(t.contains("41.234,50"));
}
