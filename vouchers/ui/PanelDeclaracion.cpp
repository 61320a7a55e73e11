/*
 * Builds and fills the period frame of FrmGenerarBoletas, working directly on the form's controls
 * through f_. Crear must run before Mostrar, because it creates CboSecuencia and LbDatosDj(1) to
 * (5), which Mostrar writes. Mostrar reads the form's Decla record. It always shows the period and
 * the sequence, and shows the amounts and the period notice only when AporteArt58 holds a value.
 */
#include "PanelDeclaracion.h"

#include "DisenoBoletas.h"
#include "FrmGenerarBoletas.h"

#include "platform/valores/Numeros.h"
#include "platform/valores/Periodo.h"
#include "platform/ui/DrakmorText.h"
#include "vouchers/PeriodosBoletas.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace boletas;
using namespace diseno;

PanelDeclaracion::PanelDeclaracion(FrmGenerarBoletas &formulario) : f_(formulario) {}

void PanelDeclaracion::Crear() {
  // The declaration, shown and not editable.
  QGroupBox *Periodo = f_.Periodo;
  const auto periodo = f_.CajasDePeriodo(Periodo, 0, 1);
  QLabel *rotuloSecuencia = Rotulo(Periodo, "Secuencia :");
  QStringList secuencias = {"0-Original"};
  // Items 0 to 12 make each sequence number its own item index: 3 selects "3-Rectificativa".
  for (int s = 1; s <= 12; ++s) secuencias << QStringLiteral("%1-Rectificativa").arg(s);
  f_.CboSecuencia = Lista(Periodo, "CboSecuencia", secuencias, 2100);
  QHBoxLayout *primera = Fila({periodo.Rotulo, periodo.Anio, periodo.Mes, rotuloSecuencia, f_.CboSecuencia});
  // The space goes at layout index 3, between the month box and the sequence label.
  primera->insertSpacing(3, Px(240));
  QGridLayout *g = Grilla(Periodo, primera);
  const char *rotulos[] = {"", "Apor. ART 57 :", "Apor. ART 58 :", "Apor. Vortan : ",
                           "Apor. Especial : ", "Total a Depositar Boleta de Pago"};
  for (int i = 1; i <= 5; ++i) {
    f_.LbDatosDj[i] = Dato(Periodo, QStringLiteral("LbDatosDj(%1)").arg(i), 2200, i == 5);
    // The total stands apart from the amounts it adds.
    if (i == 5) g->setRowMinimumHeight(i, Px(240));
    // The total goes to grid row 6, and row 5, given its minimum height above, stays empty as the
    // gap. rotulos[0] is never used.
    FilaDeCampo(g, i == 5 ? 6 : i, rotulos[i], f_.LbDatosDj[i]);
  }
  g->setColumnMinimumWidth(0, Px(3400));
  FilasRestantes(g);
}

void PanelDeclaracion::Mostrar() {
  const db::Recordset &Decla = f_.Decla;
  QLabel *const *LbDatosDj = f_.LbDatosDj;
  const QString periodo = Decla.Value("Periodo").toString();
  const auto leido = valores::Periodo::Leer(periodo);
  // A period that cannot be read leaves both boxes empty.
  f_.TextDJ[0]->setText(leido ? leido->TextoAnio() : QString());
  f_.TextDJ[1]->setText(leido ? leido->TextoMes() : QString());
  // Sequences up to 12 all have their item.
  f_.CboSecuencia->setCurrentIndex(Decla.Value("Secuencia").toInt());

  // Without AporteArt58 the amounts are cleared and printing is disabled. The message line keeps
  // whatever it held.
  if (db::SinValor(Decla.Value("AporteArt58"))) {
    for (int i = 1; i <= 5; ++i) LbDatosDj[i]->clear();
    f_.CmImprimir->setEnabled(false);
    return;
  }
  const QVariant especial = Decla.Value("AporteEspecial");
  switch (AvisoDelPeriodo(periodo)) {
    case AvisoPeriodo::UnaBoleta:
      // The one-voucher notice appears only when the special contribution is a positive value.
      // Otherwise the line is blanked.
      f_.LbMensaje->setText(!db::SinValor(especial) && especial.toDouble() > 0 ? kAvisoUnaBoleta : "");
      break;
    case AvisoPeriodo::DosBoletas: f_.LbMensaje->setText(kAvisoDosBoletas); break;
    // Ninguno leaves the message line as it was.
    case AvisoPeriodo::Ninguno: break;
  }

  // The total adds the amounts as shown, each rounded to the cent.
  const char *campos[] = {"AporteArt57", "AporteArt58", "AporteArt55"};
  for (int i = 0; i < 3; ++i)
    LbDatosDj[i + 1]->setText(numeros::ImporteMiles(numeros::ANumero(Decla.Value(campos[i]))));
  // The special amount is shown only when EspecialEnBoleta holds for the period. It is still
  // passed to TotalAportes for every period.
  if (EspecialEnBoleta(periodo))
    LbDatosDj[4]->setText(db::SinValor(especial) ? QString() : numeros::ImporteMiles(especial.toDouble()));
  else
    LbDatosDj[4]->clear();
  const double total = TotalAportes(periodo, Decla.Value(campos[0]), Decla.Value(campos[1]),
                                    Decla.Value(campos[2]), especial);
  // The total is written with numeros::Texto, not with the thousands format of the amounts above
  // it.
  LbDatosDj[5]->setText(numeros::Texto(total));
}
