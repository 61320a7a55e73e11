// The roster form's contributions panel (PanelAportes.h).
#include "PanelAportes.h"

#include "shell/FormularioRegistro.h"
#include "platform/db/Ado.h"
#include "platform/db/Recordset.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace db;
using namespace empleados;

void PanelAportes::Crear(QWidget *padre, QGridLayout *g, int fila) {
  // Each amount is a right-aligned framed label at least 90 pixels wide, carrying the given object
  // name.
  auto monto = [](QWidget *marco, const char *nombre) {
    auto *l = new QLabel(marco);
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
  };
  auto *sindicales = new QGroupBox("Aportes y Contribuciones Sindicales", padre);
  auto *gs = new QGridLayout(sindicales);
  // Each entry pairs the caption's array index (4 to 6) with the amount label's name and the
  // member that receives it. indice - 4 turns 4, 5 and 6 into grid rows 0, 1 and 2.
  for (const auto &[indice, nombre, destino] :
       {std::tuple{4, "lbImpArt57", &lbImpArt57}, std::tuple{5, "lbImpArt58", &lbImpArt58},
        std::tuple{6, "lbImpArt55", &lbImpArt55}}) {
    auto *r = new QLabel(sindicales);
    r->setObjectName(FormularioRegistro::NombreArreglo("Label2", indice));
    *destino = monto(sindicales, nombre);
    (indice == 4 ? rotuloArt57_ : indice == 5 ? rotuloArt58_ : rotuloArt55_) = r;
    gs->addWidget(r, indice - 4, 0, Qt::AlignRight);
    gs->addWidget(*destino, indice - 4, 1);
  }
  auto *aportesOS = new QGroupBox("Aportes Obra Social", padre);
  auto *ga = new QGridLayout(aportesOS);
  lbImpAPOS = monto(aportesOS, "lbImpAPOS");
  lblImp = monto(aportesOS, "lblImp");
  // lblImp starts at "0,00"; Mostrar does not change it.
  lblImp->setText("0,00");
  LbTotalAPOS = monto(aportesOS, "LbTotalAPOS");
  ga->addWidget(new QLabel("Obra Social :", aportesOS), 0, 0, Qt::AlignRight);
  ga->addWidget(lbImpAPOS, 0, 1);
  ga->addWidget(new QLabel("Aporte Adicional de OS:", aportesOS), 1, 0, Qt::AlignRight);
  ga->addWidget(lblImp, 1, 1);
  ga->addWidget(new QLabel("Total Aportes OS:", aportesOS), 2, 0, Qt::AlignRight);
  ga->addWidget(LbTotalAPOS, 2, 1);
  auto *contribOS = new QGroupBox("Contribuciones Obra Social :", padre);
  auto *gc = new QGridLayout(contribOS);
  lbImpCos = monto(contribOS, "lbImpCos");
  lbAporteAdicionaldeOS = monto(contribOS, "lbAporteAdicionaldeOS");
  lbImp1273 = monto(contribOS, "lbImp1273");
  lbTotalCOS = monto(contribOS, "lbTotalCOS");
  int f = 0;
  for (const auto &[rotulo, l] :
       {std::pair{"Obra Social :", lbImpCos}, std::pair{"Importe Adicional :", lbAporteAdicionaldeOS},
        std::pair{"OS  Dto. 1273-2641 :", lbImp1273}, std::pair{"Total Contrib. OS :", lbTotalCOS}}) {
    gc->addWidget(new QLabel(rotulo, contribOS), f, 0, Qt::AlignRight);
    // f++ places the four pairs on rows 0 to 3 of the contributions frame.
    gc->addWidget(l, f++, 1);
  }
  auto *fila3 = new QHBoxLayout;
  fila3->addWidget(sindicales);
  fila3->addWidget(aportesOS);
  fila3->addWidget(contribOS);
  // The three frames sit side by side in one row spanning four columns of the form's grid.
  g->addLayout(fila3, fila, 0, 1, 4);
}

// Crear must have run first: until then the caption pointers are null.
void PanelAportes::PonerRotulos(const RotulosTasas &r) {
  rotuloArt57_->setText(r.art57);
  rotuloArt58_->setText(r.art58);
  rotuloArt55_->setText(r.art55);
}

void PanelAportes::Mostrar(const Recordset &fila, bool hay, const QString &adicional) {
  // With no row, every column reads as Null, so each amount label shows TextoAporte's text for
  // Null.
  auto valor = [&fila, hay](const char *columna) { return hay ? fila.Value(columna) : Null(); };
  lbImpArt57->setText(TextoAporte(valor("ImpArt57")));
  lbImpArt58->setText(TextoAporte(valor("ImpArt58")));
  lbImpArt55->setText(TextoAporte(valor("ImpArt55")));
  lbImp1273->setText(TextoAporte(valor("Imp1273")));
  lbImpAPOS->setText(TextoAporte(valor("ImpApOS")));
  lbImpCos->setText(TextoAporte(valor("ImpCOS")));
  // The additional amount is shown as the caller passes it, already formatted, not read from the
  // row.
  lbAporteAdicionaldeOS->setText(adicional);
  // The employee's total shows ImpApOS alone, the same value as the health-fund line above it.
  LbTotalAPOS->setText(TextoAporte(valor("ImpApOS")));
  // The employer's total is left to TextoTotalCOS, from ImpCOS, Imp1273 and ImpAdicOS.
  lbTotalCOS->setText(TextoTotalCOS(valor("ImpCOS"), valor("Imp1273"), valor("ImpAdicOS")));
}
