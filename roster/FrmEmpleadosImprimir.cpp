// The roster form's printing: the button and its command. The listings'
// rules are in ImpresionNomina.h.
#include "FrmEmpleados.h"
#include "ImpresionNomina.h"

#include <QLabel>
#include <QPushButton>

QPushButton *FrmEmpleados::CrearCmImprimir(QWidget *padre) {
  CmImprimir = new QPushButton("&Imprimir", padre);
  CmImprimir->setObjectName("CmImprimir");
  CmImprimir->setToolTip("Informe");
  CmImprimir->setAutoDefault(false);
  // On in every state of the form: no state of the record form turns it off.
  connect(CmImprimir, &QPushButton::clicked, this, [this] { Imprimir_Click(); });
  return CmImprimir;
}

void FrmEmpleados::Imprimir_Click() {
  // The labels as the form set them when it opened.
  nomina::ImprimirNomina(this, Lista(), LbEmpresa->text(), lbPeriodo->text(), lbSecuencia->text());
}
