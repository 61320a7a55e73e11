// The issued-voucher consultation: the register rows (table Pagos) of one
// company, newest first, in the grid `MSH`, and their printout
// ("RpPagos.rpt"). The voucher form opens it modally from its "&Consulta"
// button, handing it the text of its company list in `cEmpresa` (the
// 13-character CUIT, a blank, the name). The form reads the register once,
// when it loads, and never changes it.
#pragma once

#include "platform/db/Recordset.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;
class SvrDatos;

inline constexpr const char *kMsgSinInformacion = "No Existe Informacion Para La Consulta";
inline constexpr const char *kTituloAviso = "Aviso !! ";

class FrmConsultaBoletas : public QDialog {
  Q_OBJECT

 public:
  // The form reads the register through `svr`.
  explicit FrmConsultaBoletas(SvrDatos &svr, QWidget *owner = nullptr);

  // The company: set before the form is shown.
  QString cEmpresa;

  QLabel *LbEmpresa;
  QTableWidget *MSH;
  QPushButton *CmImprimir;
  QPushButton *Cancelar;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void Form_Load();
  void LlenarGrillaPagos();
  void CmImprimir_Click();

  SvrDatos &svr_;
  db::Recordset rs_;
  bool cargada_ = false;
};
