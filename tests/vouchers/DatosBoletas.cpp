/*
 * Builds the shared data and fixtures of the voucher tests. Decla builds a one-row declaration
 * recordset in memory. BaseBoletas points the global data server at this test's copy of the
 * database and clears the recorded messages. CapturarVisores queues handlers for the next modal
 * dialogs; each records a report viewer and closes it. FormularioBoletas adds the company kAcme,
 * which AbrirFormulario relies on when it selects list position 2.
 */
#include "DatosBoletas.h"

#include "core/SvrDatos.h"
#include "platform/ui/Mensajes.h"
#include "shell/FrmViewer.h"
#include "vouchers/ui/FrmGenerarBoletas.h"
#include "vouchers/RegistroBoleta.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTest>

namespace boletas_prueba {

// Every field is appended before Open. AddNew, the SetValue calls and Update then write the single
// row.
db::Recordset Decla(const QString &periodo, int secuencia, const Montos &m, const QString &cuit) {
  db::Recordset d;
  d.AppendField("CUIT", db::adVarWChar, 13);
  d.AppendField("Periodo", db::adVarWChar, 7);
  d.AppendField("Secuencia", db::adSmallInt);
  for (const char *c : {"AporteArt57", "AporteArt58", "AporteArt55", "AporteEspecial", "RemuImponible"})
    d.AppendField(c, db::adDouble);
  for (const char *c : {"PersonalMJ", "PersonalJC", "PersonalZUR"}) d.AppendField(c, db::adInteger);
  d.AppendField("PersonalMonotributo", db::adVarWChar, 100);
  d.Open();
  d.AddNew();
  d.SetValue("CUIT", cuit);
  d.SetValue("Periodo", periodo);
  d.SetValue("Secuencia", secuencia);
  d.SetValue("AporteArt57", m.art57);
  d.SetValue("AporteArt58", m.art58);
  d.SetValue("AporteArt55", m.art55);
  d.SetValue("AporteEspecial", m.especial);
  d.SetValue("RemuImponible", m.remu);
  d.SetValue("PersonalMJ", m.mj);
  d.SetValue("PersonalJC", m.jc);
  d.SetValue("PersonalZUR", m.zur);
  d.Update();
  return d;
}

void BaseBoletas::SetUp() {
  base = carpeta.archivo("DBTarvine.mdb");
  ASSERT_TRUE(QFile::exists(base)) << "the program's database was not built";
  // The server is disconnected before cConexion changes, so its next query uses this test's
  // database copy.
  gSvrDatos().Desconectar();
  gSvrDatos().cConexion = prueba::CadenaPara(base);
  ui::prueba::Limpiar();
}

void BaseBoletas::TearDown() {
  gSvrDatos().Desconectar();
  ui::prueba::Limpiar();
}

std::shared_ptr<QList<VisorCapturado>> CapturarVisores(int n) {
  auto lista = std::make_shared<QList<VisorCapturado>>();
  for (int i = 0; i < n; ++i) {
    // Each handler holds its own copy of the shared pointer, so the list stays alive after this
    // call returns.
    ui::prueba::SiguienteDialogo([lista](QDialog *d) {
      auto *v = qobject_cast<FrmViewer *>(d);
      ASSERT_NE(v, nullptr) << "not a report viewer";
      VisorCapturado c;
      c.Reporte = v->Reporte;
      c.Archivo = v->Reporte.Archivo();
      c.Zoom = v->CRViewer1()->Zoom();
      // This counts the messages recorded when the viewer opens, so a test can check they all came
      // before it.
      c.MensajesAntes = int(ui::prueba::Mensajes().size());
      lista->append(c);
      // Rejecting closes the modal viewer, so the click that opened it can go on.
      d->reject();
    });
  }
  return lista;
}

void AgregarAcme(const QString &base) {
  prueba::CrearBase(base, QString("INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('%1', 'ACME S.A.');").arg(kAcme));
}

std::unique_ptr<FrmGenerarBoletas> AbrirFormulario(const db::Recordset &decla) {
  auto f = std::make_unique<FrmGenerarBoletas>(gSvrDatos());
  // Position 2 is only kAcme after AgregarAcme has added it, as FormularioBoletas::SetUp does.
  f->nEmpresa = 2;
  f->lDDJJ = true;
  f->Decla = decla;
  f->show();
  QApplication::setActiveWindow(f.get());
  EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
  return f;
}

void FormularioBoletas::SetUp() {
  BaseBoletas::SetUp();
  AgregarAcme(base);
}

void FormularioBoletas::TearDown() {
  // The form is destroyed first, while the data server it was built with is still connected.
  f.reset();
  BaseBoletas::TearDown();
}

db::Recordset ActaDePrueba() {
  boletas::DatosActa d;
  d.Empresa = QString(kAcme) + " ACME S.A.";
  d.NroActa = "123";
  d.FechaActa = QDateTime(QDate(2023, 2, 1), QTime(0, 0));
  d.Capital = "100";
  d.Interes = "20";
  d.Deposito = "120";
  return boletas::RegistroActa(d);
}

}  // namespace boletas_prueba
