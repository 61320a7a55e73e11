/*
 * Builds the interest frame's controls into the form, then hooks up its keys and its computation.
 * Crear runs from the form's constructor and Conectar later, from OrdenarYConectar, once every
 * frame exists, because MarcoIntereses is built over the whole form. The form's eventFilter asks
 * FiltrarTecla about every event it sees, and AlElegir resets both payment dates to the form's
 * Hoy.
 */
#include "EntradaIntereses.h"

#include "DisenoBoletas.h"
#include "FrmGenerarBoletas.h"
#include "Grilla.h"
#include "MarcoIntereses.h"

#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/Teclas.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>

using namespace diseno;

EntradaIntereses::EntradaIntereses(FrmGenerarBoletas &formulario) : f_(formulario) {}

void EntradaIntereses::Crear() {
  // Late-payment interest of a period.
  QGroupBox *Interes = f_.Interes;
  // The year box is TextDJ(3) and the month box is TextDJ(2); CajasDePeriodo makes the year box
  // first.
  const auto periodo = f_.CajasDePeriodo(Interes, 3, 2);
  f_.Combo1 = Lista(Interes, "Combo1", kSecuencias, 1900);
  QLabel *rotuloVto = Rotulo(Interes, "Vto :");
  f_.LbVencimiento = Dato(Interes, "LbVencimiento", 1400);
  QHBoxLayout *primera =
      Fila({periodo.Rotulo, periodo.Anio, periodo.Mes, f_.Combo1, rotuloVto, f_.LbVencimiento});
  primera->insertSpacing(4, Px(150));
  QGridLayout *g = Grilla(Interes, primera);
  FilaDeCampo(g, 1, "Importe Capital :", f_.CajaDeTexto(Interes, 5, 15, 2, 1800));
  f_.dtpFechaCapital = Fecha(Interes, "dtpFechaCapital");
  FilaDeCampo(g, 2, "Fecha de Pago Capital :", f_.dtpFechaCapital);
  f_.dtpFechaPago = Fecha(Interes, "dtpFechaPago");
  FilaDeCampo(g, 3, "Fecha de Pago :", f_.dtpFechaPago);
  // The detail grid starts with one row and six columns, and sits in column 2 beside grid rows 1
  // to 4.
  f_.GrillaTrans = new QTableWidget(1, 6, Interes);
  f_.GrillaTrans->setObjectName("GrillaTrans");
  grilla::Preparar(f_.GrillaTrans);
  g->addWidget(f_.GrillaTrans, 1, 2, 4, 1);
  f_.lbinteres = Dato(Interes, "lbinteres", 1400);
  FilaDeCampo(g, 4, "Total de Intereses :", f_.lbinteres);
  f_.lbResarcitorios = Dato(Interes, "lbResarcitorios", 1400);
  FilaDeCampo(g, 5, "Total Int. Capitalizado :", f_.lbResarcitorios);
  QLabel *rotuloTotal = Rotulo(Interes, "Total a Depositar :");
  auto *total = new QHBoxLayout;
  total->addStretch(1);
  total->addWidget(rotuloTotal);
  // TextDJ(6), the total to deposit, is the frame's red box (rojo is true).
  total->addWidget(f_.CajaDeTexto(Interes, 6, 10, 2, 1500, true));
  g->addLayout(total, 5, 2);
  g->setColumnMinimumWidth(0, Px(2300));
  FilasRestantes(g);
}

void EntradaIntereses::Conectar(SvrDatos &svr) {
  // The form itself filters Combo1's events, and its eventFilter hands each one to FiltrarTecla.
  f_.Combo1->installEventFilter(&f_);
  // The interest frame checks its boxes and computes as they are accepted.
  f_.CalculoIntereses = new MarcoIntereses(&f_, svr, [this] { return f_.Hoy(); });
}

void EntradaIntereses::AlElegir() {
  const QDate hoy = f_.Hoy();
  f_.dtpFechaPago->setFecha(hoy);
  f_.dtpFechaCapital->setFecha(hoy);
}

bool EntradaIntereses::FiltrarTecla(QObject *objeto, QEvent *evento) {
  if (objeto != f_.Combo1 || evento->type() != QEvent::KeyPress) return false;
  const QString texto = static_cast<QKeyEvent *>(evento)->text();
  // A key with no text, or whose first character is 0x8000 or above, is let through, since such a
  // code would not stay positive in the qint16 passed on.
  if (texto.isEmpty() || texto[0].unicode() >= 0x8000) return false;
  // A zero from TeclaComoTab is taken as a key that moved the focus, so the filter swallows it.
  return TeclaComoTab(qint16(texto[0].unicode())) == 0;
}
