/*
 * Registers the forms, then asks the declarations launcher to open FrmExportaAFIP and
 * FrmImportarSIJP by name, with a context for period 2019/10, sequence 2. A dialog hook checks
 * that the dialog shown is one of those two form types, records its period label, which must read
 * "2019/10-2", and clicks Cancelar. The callback passed to MostrarModal must have run by then.
 */
#include "BaseAFIP.h"
#include "app/Formularios.h"
#include "payroll_files/ui/FrmExportaAFIP.h"
#include "payroll_files/ui/FrmImportarSIJP.h"
#include "platform/ui/Mensajes.h"
#include "shell/Lanzador.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace prueba {
namespace {

class RegistroFormulariosAFIP : public BaseAFIP {};

// The declarations form's launcher opens the two forms themselves, with the
// declaration it hands over, and runs what follows once they have closed.
TEST_F(RegistroFormulariosAFIP, ElLanzadorAbreLosFormularios) {
  RegistrarFormularios();
  FijarLanzadorDJ(nullptr);
  ContextoDJ ctx;
  ctx.cCuit = kEmpresa;
  ctx.cNombre = "PEÑA SRL";
  ctx.cPeriodo = "2019/10";
  ctx.nSecuencia = 2;
  struct Caso {
    const char *forma, *periodo;
  } casos[] = {{"FrmExportaAFIP", "LbPeriodo"}, {"FrmImportarSIJP", "lbPeriodo"}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.forma);
    QString visto;
    // Clicking Cancelar closes the dialog, so MostrarModal returns and the checks below can run.
    ui::prueba::SiguienteDialogo([&](QDialog *d) {
      const bool propio = qobject_cast<FrmExportaAFIP *>(d) || qobject_cast<FrmImportarSIJP *>(d);
      EXPECT_TRUE(propio);
      visto = d->objectName() + " " + d->findChild<QLabel *>(c.periodo)->text();
      QTest::mouseClick(d->findChild<QPushButton *>("Cancelar"), Qt::LeftButton);
    });
    bool cerrado = false;
    Lanzador().MostrarModal(c.forma, nullptr, ctx, [&] { cerrado = true; });
    EXPECT_EQ(visto, QString(c.forma) + " 2019/10-2");
    EXPECT_TRUE(cerrado);
  }
}

}  // namespace
}  // namespace prueba
