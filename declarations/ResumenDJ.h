// What the declarations form shows of one declaration: the texts of its
// figure labels, the frame's caption, the incomplete-roster notice and which
// period-bound lines are shown with which value. No windows: the form
// (FrmDeclaracionJurada) puts the result on its labels.
#pragma once

#include <QString>
#include <QVariantMap>
#include <array>
#include <functional>

namespace declaraciones {

// The roster sums the extra lines need, asked only when a line is shown.
struct SumasResumen {
  std::function<double()> RemuneracionImponible5;  // S
  std::function<double()> ImporteExpediente;       // E
  std::function<double()> AumentoSalario;          // A (the rows outside the own fund's share)
};

// One extra line: a caption and a value label shown or hidden together.
struct LineaExtra {
  bool visible = false;
  QString valor;
};

struct ResumenDJ {
  // The figure labels LbDatosDj(3) to LbDatosDj(22) (others unused); a Null
  // value gives an empty text.
  std::array<QString, 23> datos;
  // Whether the declaration was ever totalled (FechaPresentacion set).
  bool totalizada = false;
  QString marco;  // FrameDJ's caption
  QString lbOK;   // the incomplete-roster notice, "" when complete
  // Label7 and LbDatosDj(0); the value is set only when the line is shown
  // (otherwise the label keeps its text).
  LineaExtra extraordinaria;
  LineaExtra acuerdo2019;     // Acuerdo2019 (9% of S)
  LineaExtra acuerdoDNU665;   // AcuerdoDNU665 (S), shown with Acuerdo2019
  LineaExtra zurBrusa;        // ZurBrusa (S)
  LineaExtra expediente;      // LbExpediente (2% of E)
};

// The summary of the declaration row `fila` (column name to value).
ResumenDJ ArmarResumen(const QVariantMap &fila, const SumasResumen &sumas);

// Whether a declaration stamped `vTDJ` must be brought to the running
// version `version`: an empty stamp, or one below it as text.
bool NecesitaActualizar(const QVariant &vTDJ, const QString &version);

}  // namespace declaraciones
