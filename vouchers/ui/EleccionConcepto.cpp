/*
 * Reacts to the concept list. Elegir shows one of four frames and rebuilds the tab order so the
 * print button follows the frame's last field. It then sets the message line and whether printing
 * is allowed for the chosen concept. FijarOrden must run first, because OrdenTabulacion always
 * starts from the base order it stores. The three differences go through MensajeDiferencia, which
 * checks the period against the concept's window and shows either the refusal or the amount.
 */
#include "EleccionConcepto.h"

#include "FrmGenerarBoletas.h"

#include "platform/ui/DrakmorText.h"
#include "platform/valores/Numeros.h"
#include "vouchers/PeriodosBoletas.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace boletas;

EleccionConcepto::EleccionConcepto(FrmGenerarBoletas &formulario) : f_(formulario) {}

void EleccionConcepto::FijarOrden(const QList<QWidget *> &orden) {
  ordenBase_ = orden;
  // Until a concept is chosen, the button follows the sequence list, as for the period frame.
  OrdenTabulacion(f_.CboSecuencia);
}

void EleccionConcepto::Elegir() {
  const int concepto = f_.CboPago->currentIndex();
  // An index of -1 means the list has no current item, and nothing changes.
  if (concepto < 0) return;
  // Concepts 0, 3, 5 and 6 share the period frame. Only interest, inspection records and the
  // fund's interest have frames of their own.
  QGroupBox *marco = concepto == kIntereses ? f_.Interes
                     : concepto == kActas ? f_.actas
                     : concepto == kInteresObraSocial ? f_.InteresKOLT
                                                      : f_.Periodo;
  for (QGroupBox *g : {f_.Periodo, f_.Interes, f_.actas, f_.InteresKOLT}) g->setVisible(g == marco);
  OrdenTabulacion(concepto == kIntereses ? static_cast<QWidget *>(f_.TextDJ[6])
                  : concepto == kActas ? static_cast<QWidget *>(f_.TextDJ[11])
                  : concepto == kInteresObraSocial ? static_cast<QWidget *>(f_.TextDJ[8])
                                                   : static_cast<QWidget *>(f_.CboSecuencia));

  const db::Recordset &Decla = f_.Decla;
  QLabel *LbMensaje = f_.LbMensaje;
  QPushButton *CmImprimir = f_.CmImprimir;
  // A declaration counts only when the copy is open and on a row. At Eof or Bof there is no row to
  // read.
  const bool hayDecla = Decla.State() == db::adStateOpen && !Decla.Eof() && !Decla.Bof();
  switch (concepto) {
    case kAportes:
      LbMensaje->setVisible(true);
      // Contributions print only with a declaration whose AporteArt58 has a value. The message
      // line keeps the notice it already shows.
      CmImprimir->setEnabled(hayDecla && !db::SinValor(Decla.Value("AporteArt58")));
      break;
    case kIntereses:
      LbMensaje->setVisible(false);
      CmImprimir->setEnabled(true);
      f_.intereses_.AlElegir();
      break;
    case kActas:
      LbMensaje->setVisible(false);
      CmImprimir->setEnabled(true);
      break;
    case kInteresObraSocial:
      LbMensaje->setVisible(true);
      LbMensaje->clear();
      CmImprimir->setEnabled(true);
      break;
    default: {
      LbMensaje->setVisible(true);
      const QString periodo = hayDecla ? Decla.Value("Periodo").toString() : QString();
      // Without a period no difference can be judged. Printing stays off and the message line
      // keeps its previous text.
      if (periodo.isEmpty()) {
        CmImprimir->setEnabled(false);
        break;
      }
      MensajeDiferencia(concepto, periodo);
    }
  }
}

void EleccionConcepto::MensajeDiferencia(int concepto, const QString &periodo) {
  QLabel *LbMensaje = f_.LbMensaje;
  const db::Recordset &Decla = f_.Decla;
  const GateConcepto *gate = GateDelConcepto(concepto);
  // Only concepts 3, 5 and 6 reach here. Outside the window, the refusal replaces the message and
  // printing is turned off.
  if (!gate->Contiene(periodo)) {
    LbMensaje->setText(gate->Rechazo);
    f_.CmImprimir->setEnabled(false);
    return;
  }
  if (concepto == kDifExtraordinario) {
    LbMensaje->setText("Importe de la diferencia Aporte Solidario, Presione imprimir para generar la boleta");
  } else {
    // Concept 3 asks for the "D" figure and concept 5 for "D2", both from RemuImponible. A Null
    // figure shows the label with no amount, and the button is still enabled.
    const QVariant d = Diferencia(concepto == kDifArt55 ? "D" : "D2", periodo, Decla.Value("RemuImponible"));
    LbMensaje->setText(QStringLiteral("Importe de la diferencia = ") +
                       (db::SinValor(d) ? QString() : numeros::ImporteMiles(d.toDouble())) +
                       QStringLiteral("\r\n Presione imprimir para generar la boleta"));
  }
  f_.CmImprimir->setEnabled(true);
}

void EleccionConcepto::OrdenTabulacion(QWidget *ultimo) {
  QList<QWidget *> orden = ordenBase_;
  // indexOf gives -1 when ultimo is not in the base order, which puts the button first. Each
  // consecutive pair is then chained with setTabOrder.
  orden.insert(orden.indexOf(ultimo) + 1, f_.CmImprimir);
  for (qsizetype i = 0; i + 1 < orden.size(); ++i) QWidget::setTabOrder(orden[i], orden[i + 1]);
}
