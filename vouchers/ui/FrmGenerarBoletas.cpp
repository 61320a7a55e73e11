#include "FrmGenerarBoletas.h"

#include "platform/db/Ado.h"
#include "vouchers/EntregaBoletas.h"
#include "FrmConsultaBoletas.h"
#include "Grilla.h"
#include "MarcoIntereses.h"
#include "vouchers/PeriodosBoletas.h"

#include "platform/valores/Numeros.h"
#include "platform/valores/Periodo.h"
#include "declarations/ModeloDJ.h"
#include "core/SvrDatos.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Teclas.h"
#include "platform/ui/Validacion.h"
#include "platform/ui/Ventanas.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace boletas;

void FrmGenerarBoletas::TitulosGrillaIntereses() { CalculoIntereses->TitulosGrillaIntereses(); }

void FrmGenerarBoletas::Consulta_Click() {
  FrmConsultaBoletas consulta(svr_, this);
  consulta.cEmpresa = CboEmpresas->currentText();
  MostrarModalHijo(&consulta);
}

void FrmGenerarBoletas::LlenarEmpresas() {
  CboEmpresas->clear();
  CboEmpresas->addItem("Debe seleccionar una Empresa");
  db::Recordset empresas = svr_.ObtenerRecordset("EMPRESA_TT", true, db::adCmdStoredProc);
  const long filas = empresas.RecordCount();
  QString primera;
  for (; !empresas.Eof(); empresas.MoveNext()) {
    const QString cuit = empresas.Value("idEmpresa").toString();
    if (primera.isNull()) primera = cuit;
    CboEmpresas->addItem(cuit + QLatin1Char(' ') + empresas.Value("Nombre").toString());
  }
  CboEmpresas->setCurrentIndex(declaraciones::EntradaPreseleccionada(int(filas), primera));
}

void FrmGenerarBoletas::Form_Load() {
  if (cargada_) return;
  cargada_ = true;
  TitulosGrillaIntereses();
  try {
    LlenarEmpresas();
  } catch (const db::DbError &e) {
    ui::MsgBox(e.Description, ui::vbCritical);
  }
  if (!lDDJJ) return;
  CboPago->setCurrentIndex(kAportes);
  CboEmpresas->setCurrentIndex(nEmpresa);
  CboEmpresas->setEnabled(false);
  MostrarDeclaracion();
  Periodo->setEnabled(false);
}

void FrmGenerarBoletas::MostrarDeclaracion() {
  const QString periodo = Decla.Value("Periodo").toString();
  const auto leido = valores::Periodo::Leer(periodo);
  TextDJ[0]->setText(leido ? leido->TextoAnio() : QString());
  TextDJ[1]->setText(leido ? leido->TextoMes() : QString());
  // Sequences up to 12 all have their item.
  CboSecuencia->setCurrentIndex(Decla.Value("Secuencia").toInt());

  if (db::SinValor(Decla.Value("AporteArt58"))) {
    for (int i = 1; i <= 5; ++i) LbDatosDj[i]->clear();
    CmImprimir->setEnabled(false);
    return;
  }
  const QVariant especial = Decla.Value("AporteEspecial");
  switch (AvisoDelPeriodo(periodo)) {
    case AvisoPeriodo::UnaBoleta:
      LbMensaje->setText(!db::SinValor(especial) && especial.toDouble() > 0 ? kAvisoUnaBoleta : "");
      break;
    case AvisoPeriodo::DosBoletas: LbMensaje->setText(kAvisoDosBoletas); break;
    case AvisoPeriodo::Ninguno: break;
  }

  // The total adds the amounts as shown, each rounded to the cent.
  const char *campos[] = {"AporteArt57", "AporteArt58", "AporteArt55"};
  for (int i = 0; i < 3; ++i)
    LbDatosDj[i + 1]->setText(numeros::ImporteMiles(numeros::ANumero(Decla.Value(campos[i]))));
  if (EspecialEnBoleta(periodo))
    LbDatosDj[4]->setText(db::SinValor(especial) ? QString() : numeros::ImporteMiles(especial.toDouble()));
  else
    LbDatosDj[4]->clear();
  const double total = TotalAportes(periodo, Decla.Value(campos[0]), Decla.Value(campos[1]),
                                    Decla.Value(campos[2]), especial);
  LbDatosDj[5]->setText(numeros::Texto(total));
}

void FrmGenerarBoletas::CboPago_Click() {
  const int concepto = CboPago->currentIndex();
  if (concepto < 0) return;
  QGroupBox *marco = concepto == kIntereses ? Interes
                     : concepto == kActas ? actas
                     : concepto == kInteresObraSocial ? InteresKOLT
                                                      : Periodo;
  for (QGroupBox *g : {Periodo, Interes, actas, InteresKOLT}) g->setVisible(g == marco);
  OrdenTabulacion(concepto == kIntereses ? static_cast<QWidget *>(TextDJ[6])
                  : concepto == kActas ? static_cast<QWidget *>(TextDJ[11])
                  : concepto == kInteresObraSocial ? static_cast<QWidget *>(TextDJ[8])
                                                   : static_cast<QWidget *>(CboSecuencia));

  const bool hayDecla = Decla.State() == db::adStateOpen && !Decla.Eof() && !Decla.Bof();
  switch (concepto) {
    case kAportes:
      LbMensaje->setVisible(true);
      CmImprimir->setEnabled(hayDecla && !db::SinValor(Decla.Value("AporteArt58")));
      break;
    case kIntereses: {
      LbMensaje->setVisible(false);
      CmImprimir->setEnabled(true);
      const QDate hoy = Hoy();
      dtpFechaPago->setFecha(hoy);
      dtpFechaCapital->setFecha(hoy);
      break;
    }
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
      if (periodo.isEmpty()) {
        CmImprimir->setEnabled(false);
        break;
      }
      MensajeDiferencia(concepto, periodo);
    }
  }
}

void FrmGenerarBoletas::MensajeDiferencia(int concepto, const QString &periodo) {
  const GateConcepto *gate = GateDelConcepto(concepto);
  if (!gate->Contiene(periodo)) {
    LbMensaje->setText(gate->Rechazo);
    CmImprimir->setEnabled(false);
    return;
  }
  if (concepto == kDifExtraordinario) {
    LbMensaje->setText("Importe de la diferencia Aporte Solidario, Presione imprimir para generar la boleta");
  } else {
    const QVariant d = Diferencia(concepto == kDifArt55 ? "D" : "D2", periodo, Decla.Value("RemuImponible"));
    LbMensaje->setText(QStringLiteral("Importe de la diferencia = ") +
                       (db::SinValor(d) ? QString() : numeros::ImporteMiles(d.toDouble())) +
                       QStringLiteral("\r\n Presione imprimir para generar la boleta"));
  }
  CmImprimir->setEnabled(true);
}

void FrmGenerarBoletas::OrdenTabulacion(QWidget *ultimo) {
  QList<QWidget *> orden = ordenBase_;
  orden.insert(orden.indexOf(ultimo) + 1, CmImprimir);
  for (qsizetype i = 0; i + 1 < orden.size(); ++i) setTabOrder(orden[i], orden[i + 1]);
}

void FrmGenerarBoletas::Form_Activate() {
  Combo1->setCurrentIndex(0);
  Combo2->setCurrentIndex(0);
}

int FrmGenerarBoletas::MostrarModalHijo(QDialog *hijo) {
  const int r = ui::EjecutarModal(hijo);
  Form_Activate();
  return r;
}

void FrmGenerarBoletas::showEvent(QShowEvent *e) {
  if (!cargada_) {
    Form_Load();
    Form_Activate();
    CentrarEnPantalla(this);
  }
  QDialog::showEvent(e);
}

void FrmGenerarBoletas::Combo1_KeyPress(qint16 &KeyAscii) { KeyAscii = TeclaComoTab(KeyAscii); }

bool FrmGenerarBoletas::eventFilter(QObject *objeto, QEvent *evento) {
  if (objeto == Combo1 && evento->type() == QEvent::KeyPress) {
    const QString texto = static_cast<QKeyEvent *>(evento)->text();
    if (!texto.isEmpty() && texto[0].unicode() < 0x8000) {
      qint16 codigo = qint16(texto[0].unicode());
      Combo1_KeyPress(codigo);
      if (codigo == 0) return true;
    }
  }
  return QDialog::eventFilter(objeto, evento);
}

bool EntregarDeclaracionABoletas(SvrDatos &svr, QWidget *owner, int posicionEmpresa, const QString &lbOK,
                                 const db::Recordset &declaraciones) {
  if (posicionEmpresa <= 0) {
    ui::MsgBox("Debe seleccionar una Empresa valida", ui::vbInformation);
    return false;
  }
  if (!lbOK.isEmpty()) {
    ui::MsgBox("Debe Completar los datos faltantes en la nomina de empleados para generar la DDJJ",
               ui::vbInformation);
    return false;
  }
  if (declaraciones.State() != db::adStateOpen || declaraciones.Bof() || declaraciones.Eof()) {
    ui::MsgBox("Debe seleccionar una Declaración valida", ui::vbInformation);
    return false;
  }
  CopiaDeclaracion copia;
  try {
    copia = CopiarParaBoletas(declaraciones, svr);
  } catch (const db::DbError &e) {
    // The previous declarations could not be read: nothing is opened.
    svr.Desconectar();
    ui::MsgBox(e.Description, ui::vbCritical);
    return false;
  }
  if (copia.Diferencias) ui::MsgBox(kAvisoRectificativa, ui::vbInformation, kTituloAvisoRectificativa);

  FrmGenerarBoletas f(svr, owner);
  f.nEmpresa = qint16(posicionEmpresa);
  f.lDDJJ = true;
  f.Decla = copia.Decla;
  ui::EjecutarModal(&f);
  return true;
}
