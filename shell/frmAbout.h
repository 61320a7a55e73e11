// The about box: the program's title and version, the database's schema
// step, the temporary folder, and the system information program.
#pragma once

#include <QDialog>

class SvrDatos;

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
  Q_OBJECT
 public:
  // The schema step is read through `svr`.
  explicit frmAbout(SvrDatos &svr, QWidget *owner = nullptr);

  QLabel *lblTitle = nullptr, *Label1 = nullptr, *lblVersion = nullptr, *Label2 = nullptr,
         *lbversiondatos = nullptr, *LbTemp = nullptr, *Label3 = nullptr,
         *lblDescription = nullptr, *lblDisclaimer = nullptr;
  QPushButton *cmdOK = nullptr, *cmdSysInfo = nullptr;

  // Starts the system information program named in the settings store, or
  // says it is not available.
  void StartSysInfo();
  // Reads a text value of the settings store: (found, text).
  static bool GetKeyValue(int raiz, const QString &clave, const QString &nombre, QString &valor);
};
