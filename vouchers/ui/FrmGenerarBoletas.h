// The payment-voucher form: shows a declaration's company, period, sequence
// and contribution amounts, offers the seven voucher concepts and, for the
// chosen one, its frame of data, its amount or notice and whether it may be
// printed. The declarations form opens it modally for its shown declaration
// (EntregarDeclaracionABoletas).
//
// The form holds the company list, the concept list and the buttons, and
// composes its parts: the period frame that shows the declaration
// (PanelDeclaracion.h), the interest frame with its computation hooked up
// (EntradaIntereses.h), the frames of the inspection record and of the
// fund's extraordinary interest (EntradasImportes.h), the concept choice that
// shows a frame, its message and its print button (EleccionConcepto.h), and
// the print button's issuing (EmisorBoletas.h). The controls are made at
// their designed sizes by DisenoBoletas.h; every part reaches them through
// the form's names below.
#pragma once

#include "EleccionConcepto.h"
#include "EmisorBoletas.h"
#include "EntradaIntereses.h"
#include "EntradasImportes.h"
#include "PanelDeclaracion.h"

#include "platform/db/Recordset.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <functional>

class DrakmorFecha;
class DrakmorText;
class MarcoIntereses;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;
class SvrDatos;

class FrmGenerarBoletas : public QDialog {
  Q_OBJECT
  // The parts make their controls into the names below (CajaDeTexto); the
  // issuing shows the lists' "0-Original" again after the viewer.
  friend class PanelDeclaracion;
  friend class EntradaIntereses;
  friend class EntradasImportes;
  friend class EleccionConcepto;
  friend class EmisorBoletas;

 public:
  // The form reads and writes through `svr`.
  explicit FrmGenerarBoletas(SvrDatos &svr, QWidget *owner = nullptr);

  // Set by the opener before the form is shown, read once by the load: the
  // company's position in the company list (1 for the first company; 0 is
  // the prompt), whether the form is opened for a declaration, and the
  // declaration's one-row copy.
  qint16 nEmpresa = 0;
  bool lDDJJ = false;
  db::Recordset Decla;

  // Today's date, for the interest frame's dates and checks.
  std::function<QDate()> Hoy = [] { return QDate::currentDate(); };
  // The late-payment interest of the frame Interes; the issuing of concept 1
  // computes it afresh (CalcularIntereses) before it takes TextDJ(6).
  MarcoIntereses *CalculoIntereses = nullptr;

  // Reads the company list and shows the declaration; runs once (the first
  // show runs it by itself).
  void Form_Load();
  // Shows the chosen concept's frame, message line and print button
  // (EleccionConcepto.h).
  void CboPago_Click();
  // Runs a dialog this form opens (report viewer, consultation) modally over
  // it; when it returns both sequence lists show "0-Original" again.
  int MostrarModalHijo(QDialog *hijo);
  // "&Imprimir": issues the chosen concept's vouchers (EmisorBoletas.h).
  void CmImprimir_Click();
  // Shows one voucher with the printing routine `rutina` in the viewer over
  // the form (EmisorBoletas::Imprimir).
  void Imprimir(int rutina, db::Recordset &registro);

  // The controls the handlers use, by the names the form gives them.
  QLabel *Label1 = nullptr;
  QComboBox *CboPago = nullptr;
  QComboBox *CboEmpresas = nullptr;
  QGroupBox *Periodo = nullptr;
  QGroupBox *Interes = nullptr;
  QGroupBox *actas = nullptr;
  QGroupBox *InteresKOLT = nullptr;
  DrakmorText *TextDJ[16] = {};  // there is no TextDJ(4)
  QComboBox *CboSecuencia = nullptr;
  QLabel *LbDatosDj[6] = {};  // 1 to 5
  QComboBox *Combo1 = nullptr;
  QComboBox *Combo2 = nullptr;
  QLabel *LbVencimiento = nullptr;
  DrakmorFecha *dtpFechaCapital = nullptr;
  DrakmorFecha *dtpFechaPago = nullptr;
  QTableWidget *GrillaTrans = nullptr;
  QLabel *lbinteres = nullptr;
  QLabel *lbResarcitorios = nullptr;
  DrakmorFecha *fechadelActa = nullptr;
  DrakmorFecha *FechaPagoOS = nullptr;
  QLabel *LbMensaje = nullptr;
  QPushButton *Consulta = nullptr;
  QPushButton *CmImprimir = nullptr;
  QPushButton *Cancelar = nullptr;

 protected:
  void showEvent(QShowEvent *e) override;
  bool eventFilter(QObject *objeto, QEvent *evento) override;

 private:
  // The form's own controls (FrmGenerarBoletas.cpp): the instructions, the
  // banner, the two lists, the four frames and the bottom frame.
  void CrearEncabezado(QVBoxLayout *l);
  void CrearPie(QVBoxLayout *l);
  void OrdenarYConectar();
  // The amount or period box TextDJ(i) in `marco`, at its designed width.
  DrakmorText *CajaDeTexto(QWidget *marco, int i, int largo, int decimales, int anchoTwips,
                           bool rojo = false);
  // A frame's period: the caption "Periodo :", the year box TextDJ(anio) and
  // the month box TextDJ(mes), made in that order.
  struct CajasPeriodo {
    QLabel *Rotulo;
    QWidget *Anio, *Mes;
  };
  CajasPeriodo CajasDePeriodo(QWidget *marco, int anio, int mes);

  void TitulosGrillaIntereses();
  void Consulta_Click();
  void LlenarEmpresas();
  void Form_Activate();

  SvrDatos &svr_;
  bool cargada_ = false;
  PanelDeclaracion declaracion_{*this};
  EntradaIntereses intereses_{*this};
  EntradasImportes importes_{*this};
  EleccionConcepto eleccion_{*this};
  EmisorBoletas emisor_{*this, svr_};
};

// The declarations form's "&Boletas": opens the voucher form modally over
// `owner`, on the data server `svr`, for the shown declaration, the current row of `declaraciones`.
// `posicionEmpresa` is the company list's position (0 or less: none chosen)
// and `lbOK` the incomplete-roster warning on show. Refuses, with an
// information message, when no company is chosen, when the roster has rows
// with incomplete data, or when there is no declaration to copy; for a
// rectification whose amounts become differences it tells the user so
// first; a failure reading the previous declarations is shown and nothing
// opens. The stored declaration never changes. True when the form opened.
bool EntregarDeclaracionABoletas(SvrDatos &svr, QWidget *owner, int posicionEmpresa, const QString &lbOK,
                                 const db::Recordset &declaraciones);
