/*
 * Queues two dialog answers in order: the chooser's, which clicks the chosen option then Aceptar,
 * or Cancelar when `opcion` is negative, and then the preview's, which copies the preview's report
 * file, title formula, row count and parent into the shared result before closing it.
 */
#include "Listados.h"

#include "platform/ui/Mensajes.h"
#include "shell/FrmListados.h"
#include "shell/FrmViewer.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace prueba {

std::shared_ptr<VistaPrevia> ResponderListado(int opcion) {
  // Shared so the later preview handler can fill it; without a preview it keeps its defaults,
  // `vista` false and `filas` -1.
  auto v = std::make_shared<VistaPrevia>();
  ui::prueba::SiguienteDialogo([opcion](QDialog *d) {
    auto *f = qobject_cast<FrmListados *>(d);
    ASSERT_TRUE(f);
    if (opcion < 0) {
      QTest::mouseClick(f->Cancelar, Qt::LeftButton);
      // Returning here skips Aceptar.
      return;
    }
    // On the option's circle: a click beside its text does not reach it.
    QTest::mouseClick(f->OptNomina[opcion], Qt::LeftButton, {}, QPoint(8, 12));
    QTest::mouseClick(f->Aceptar, Qt::LeftButton);
  });
  ui::prueba::SiguienteDialogo([v](QDialog *d) {
    auto *visor = qobject_cast<FrmViewer *>(d);
    ASSERT_TRUE(visor);
    v->vista = true;
    v->archivo = visor->Reporte.Archivo();
    v->formula = visor->Reporte.Formula(1);
    v->filas = visor->Reporte.Filas();
    v->duenio = visor->parentWidget();
    visor->close();
  });
  return v;
}

}  // namespace prueba
