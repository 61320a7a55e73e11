/*
 * Builds a fixed-size chooser with three frames of three radio buttons each, all placed at the
 * same spot, and shows only the frame picked by `cdonde`. `showEvent` runs `Form_Load` once to
 * reveal that frame, then centres the window. `Aceptar_Click` turns the checked button of the
 * visible frame into `Tag`. Every rejecting path clears `Tag`. `Elegir` wraps construction, the
 * modal run and reading the answer into one call.
 */
#include "FrmListados.h"

#include "platform/ui/Mensajes.h"
#include "platform/ui/Ventanas.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Every frame gets the same geometry, so the three overlap exactly. The options stack 28 px apart
// (y = 26, 54, 82) and get names like "OptNomina(1)". `textos` must hold at least three entries,
// since indices 0 to 2 are read unchecked.
QGroupBox *Marco(QWidget *padre, const char *nombre, const QString &rotulo, QRadioButton *(&opciones)[3],
                 const char *nombreOpcion, const QStringList &textos) {
  auto *g = new QGroupBox(rotulo, padre);
  g->setObjectName(nombre);
  g->setGeometry(10, 8, 360, 118);
  for (int i = 0; i < 3; ++i) {
    opciones[i] = new QRadioButton(textos[i], g);
    opciones[i]->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(nombreOpcion)).arg(i));
    opciones[i]->setGeometry(18, 26 + i * 28, 330, 24);
  }
  // Checking the first option up front means accepting without touching anything gives `Tag` "0".
  opciones[0]->setChecked(true);
  // The frame stays hidden until `Form_Load` reveals the one that matches `cdonde`.
  g->setVisible(false);
  return g;
}

}  // namespace

FrmListados::FrmListados(QWidget *parent) : QDialog(parent) {
  setObjectName("FrmListados");
  setWindowTitle("Seleccionar");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(380, 172);

  Impor = Marco(this, "Impor", "Seleccione el tipo de Importarción :", OptImp, "OptImp",
                {"Importar Desde Archivo DJKOLT.XXX",
                 "Importar Desde Archivo de texto SICOS 36R5 y 37", "Importar Desde Diskette DDJJ"});
  Nomina = Marco(this, "Nomina", "Seleccione el tipo de listado :", OptNomina, "OptNomina",
                 {"Aportes y Contribuciones", "Datos Personal", "Personal con datos Incompletos"});
  DDJJ = Marco(this, "DDJJ", "Seleccione el tipo de listado :", OptDDJJ, "OptDDJJ",
               {"Declaración Jurada", "Todas la Declaraciones", "Resumen de Trabajo"});

  Aceptar = new QPushButton("Aceptar", this);
  Aceptar->setObjectName("Aceptar");
  Aceptar->setGeometry(164, 134, 100, 28);
  Aceptar->setDefault(true);
  Cancelar = new QPushButton("&Cancelar", this);
  Cancelar->setObjectName("Cancelar");
  Cancelar->setGeometry(270, 134, 100, 28);
  connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
  connect(Cancelar, &QPushButton::clicked, this, [this] { Cancelar_Click(); });
}

void FrmListados::Form_Load() {
  // The frame is chosen only on the first show, so changing `cdonde` afterwards does not change
  // the frame shown.
  if (cargada_) return;
  cargada_ = true;
  // Matching is exact. "Nomina" and "Importar" pick their frames, and any other text, the empty
  // one included, shows DDJJ.
  QGroupBox *marco = cdonde == "Nomina" ? Nomina : cdonde == "Importar" ? Impor : DDJJ;
  marco->setVisible(true);
}

void FrmListados::showEvent(QShowEvent *e) {
  Form_Load();
  // Centred on the screen.
  CentrarEnPantalla(this);
  QDialog::showEvent(e);
}

void FrmListados::Aceptar_Click() {
  // `Tag` is cleared first, so it stays empty if no option in the frame is checked.
  Tag.clear();
  // The options of the set on show.
  QRadioButton *const *opciones = Nomina->isVisibleTo(this) ? OptNomina
                                  : Impor->isVisibleTo(this) ? OptImp
                                                             : OptDDJJ;
  for (int i = 0; i < 3; ++i) {
    if (opciones[i]->isChecked()) {
      Tag = QString::number(i);
      break;
    }
  }
  // `accept` hides the window, and `processEvents` then runs the events queued by closing before
  // the handler returns.
  accept();
  QApplication::processEvents();
}

void FrmListados::Cancelar_Click() {
  reject();
  QApplication::processEvents();
}

void FrmListados::reject() {
  // Cancelling, Escape and the close box all answer the empty text.
  Tag.clear();
  QDialog::reject();
}

int FrmListados::MostrarModal() { return ui::EjecutarModal(this); }

// A local dialog with no owner. `Tag` is copied into `r` before `f` is destroyed, and
// `MostrarModal`'s result is not used: the answer is carried only by the text.
QString FrmListados::Elegir(const QString &cdonde) {
  FrmListados f;
  f.cdonde = cdonde;
  f.MostrarModal();
  const QString r = f.Tag;
  QApplication::processEvents();
  return r;
}
