// The interest frame of the voucher form: the period, the capital and its
// payment date, the payment date of the voucher; the due date, the detail
// grid and the totals that the late-payment interest gives.
//
// `MarcoIntereses` works on the frame's controls, found by name under the
// form (`TextDJ(2)` month, `TextDJ(3)` year, `TextDJ(5)` capital, `TextDJ(6)`
// total to deposit, `dtpFechaCapital`, `dtpFechaPago`, `LbVencimiento`,
// `GrillaTrans`, `lbinteres`, `lbResarcitorios`): it checks each box when the
// user leaves it and computes the interest again whenever one is accepted.
//
// The interest is computed only for a period whose year and month both pass
// their checks; otherwise the total to deposit is emptied, so that nothing
// can be issued for a period that is not the one shown.
#pragma once

#include "vouchers/Intereses.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <functional>

class DrakmorFecha;
class DrakmorText;
class QLabel;
class QTableWidget;
class QWidget;
class SvrDatos;

// The messages of the frame.
inline constexpr const char *kMsgMesIncorrecto = "Mes Incorrecto !! (01-12)";
inline constexpr const char *kMsgAnioIncorrecto = "Año Incorrecto !! (1995-2099)";
inline constexpr const char *kMsgCapitalIncorrecto = "El capital ingresado deber ser mayor !!";
inline constexpr const char *kMsgFechaPago = "La Fecha deber ser igual o mayor que el dia de hoy !!";
inline constexpr const char *kMsgNoVencido = "El periodo seleccionado no esta vencido";
// Said before a result whose payment date lies after the last rate period:
// the days after it earn no interest. Followed by that date and a period.
inline constexpr const char *kMsgTasasHasta = "Las tasas de interés cargadas llegan hasta el ";

class MarcoIntereses : public QObject {
  Q_OBJECT

 public:
  using Hoy = std::function<QDate()>;

  // Attaches to the frame's controls under `formulario`. `hoy` gives today's
  // date (the clock by default). The rates are read through `svr` at each
  // computation.
  MarcoIntereses(QWidget *formulario, SvrDatos &svr, Hoy hoy = {});

  // Computes the interest from what the frame holds and shows it. The
  // issuing calls it before it takes the total to deposit.
  void CalcularIntereses();
  // Writes the titles and column widths of the detail grid.
  void TitulosGrillaIntereses();

  // The detail of the last computation.
  const QList<intereses::DetalleInteres> &Detalle() const { return detalle_; }
  // Whether the year and the month hold a period that passes their checks.
  bool PeriodoValido() const;

  // The checks of the frame's boxes (as when the user leaves each box).
  static bool MesValido(const QString &texto);
  static bool AnioValido(const QString &texto);

 private:
  void Mes_Validate(bool &cancel);
  void Anio_Validate(bool &cancel);
  void Capital_Validate(bool &cancel);
  void FechaCapital_Validate(bool &cancel);
  void FechaPago_Validate(bool &cancel);
  QDate VencimientoDelPeriodo() const;
  // Says, once for each payment date, that it lies after the last rate.
  void AvisarFinDeTasas(const QList<intereses::TasaInteres> &tasas, const QDate &pago);

  SvrDatos &svr_;
  Hoy hoy_;
  DrakmorText *mes_, *anio_, *capital_, *total_;
  DrakmorFecha *fechaCapital_, *fechaPago_;
  QLabel *vencimiento_, *lbinteres_, *lbResarcitorios_;
  QTableWidget *grilla_;
  QList<intereses::DetalleInteres> detalle_;
  QDate avisado_;  // the payment date last told about the end of the rates
};
