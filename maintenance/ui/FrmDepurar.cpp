/*
 * Builds and runs the purge dialog, which has a masked period box, three result labels and two
 * buttons. The period is checked when the box raises Validate and again on Aceptar. After a backup
 * reminder and an OK/Cancel prompt, depuracion::Depurar runs under a wait cursor. The labels are
 * cleared before it runs and read "Ok" only when it returns without throwing. Any std::exception
 * it throws is shown as a critical message, and the labels stay empty.
 */
#include "maintenance/ui/FrmDepurar.h"

#include "maintenance/Depuracion.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Validacion.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// The message for a period depuracion::PeriodoValido rejects, shared by the box's validation and
// Aceptar_Click.
const char *const kPeriodoIncorrecto = "Periodo Incorrecto";
const char *const kAtencion = "Atención!!!";

// Builds one result label, bold, green and at least 40 pixels wide, named by `nombre` so findChild
// can reach it.
QLabel *Resultado(QWidget *padre, const char *nombre) {
  auto *l = new QLabel(padre);
  l->setObjectName(nombre);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  l->setStyleSheet("color: #008000;");
  l->setMinimumWidth(40);
  return l;
}

}  // namespace

// The flags give a title bar with only a close button, plus the fixed-size hint on Windows.
FrmDepurar::FrmDepurar(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("FrmDepurar");
  setWindowTitle("Depuracion de DDJJ");

  auto *instruccion = new QLabel(
      "Ingrese el Periodo hasta donde quiere eliminar las DDJJ de su Base de Datos. Recuerde hacer "
      "una copia de seguridad.",
      this);
  instruccion->setWordWrap(true);
  TxtPeriodo = new DrakmorText(this);
  TxtPeriodo->setObjectName("TxtPeriodo");
  // The mask only shapes the entry as four characters, a slash and two more; whether it is a real
  // period is left to depuracion::PeriodoValido.
  TxtPeriodo->setMascara("XXXX/XX");
  TxtPeriodo->setMaximumWidth(90);
  lbDDJJ = Resultado(this, "lbDDJJ");
  LbTitulares = Resultado(this, "LbTitulares");
  LbFamiliares = Resultado(this, "LbFamiliares");
  Aceptar = new QPushButton("Aceptar", this);
  Aceptar->setObjectName("Aceptar");
  Aceptar->setAutoDefault(false);
  Cancelar = new QPushButton("&Cancelar", this);
  Cancelar->setObjectName("Cancelar");
  Cancelar->setAutoDefault(false);

  auto *grilla = new QGridLayout;
  grilla->addWidget(new QLabel("Hasta DDJJ Periodo :", this), 0, 0);
  grilla->addWidget(TxtPeriodo, 0, 1);
  grilla->addWidget(new QLabel("Declaraciones :", this), 1, 0);
  grilla->addWidget(lbDDJJ, 1, 1);
  grilla->addWidget(new QLabel("Titulares          :", this), 2, 0);
  grilla->addWidget(LbTitulares, 2, 1);
  grilla->addWidget(new QLabel("Familiares        :", this), 3, 0);
  grilla->addWidget(LbFamiliares, 3, 1);
  auto *lay = new QVBoxLayout(this);
  lay->addWidget(instruccion);
  lay->addLayout(grilla);
  auto *botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(Aceptar);
  botones->addWidget(Cancelar);
  lay->addLayout(botones);

  connect(TxtPeriodo, &DrakmorText::Validate, this, &FrmDepurar::TxtPeriodo_Validate);
  connect(Aceptar, &QPushButton::clicked, this, &FrmDepurar::Aceptar_Click);
  connect(Cancelar, &QPushButton::clicked, this, &FrmDepurar::Cancelar_Click);
  // Cancelar is marked with ui::CausaValidacion(…, false), exempting it from the period box's
  // validation.
  ui::CausaValidacion(Cancelar, false);

  setMinimumWidth(380);
  adjustSize();
  // The dialog's width is at least 380, and its height follows the wrapped instruction as
  // adjustSize measured it.
  setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}

// A valid period returns leaving `cancelar` untouched; otherwise the message is shown and
// `cancelar` is set, refusing the value.
void FrmDepurar::TxtPeriodo_Validate(bool &cancelar) {
  if (depuracion::PeriodoValido(TxtPeriodo->Text())) return;
  ui::MsgBox(kPeriodoIncorrecto, ui::vbCritical);
  cancelar = true;
}

void FrmDepurar::Aceptar_Click() {
  // A box never entered was never checked: the period is checked here too.
  if (!depuracion::PeriodoValido(TxtPeriodo->Text())) {
    ui::MsgBox(kPeriodoIncorrecto, ui::vbCritical);
    TxtPeriodo->setFocus();
    return;
  }
  // Anything but OK in the next prompt returns with nothing deleted and the labels as they were.
  ui::MsgBox("Realice un resguardo de la información antes de Depurar el Sistema", ui::vbInformation,
             kAtencion);
  if (ui::MsgBox("Desea Depurar el Sistema", ui::vbQuestion | ui::vbOKCancel, kAtencion) != ui::vbOK)
    return;
  // The labels are cleared first, so an "Ok" left from an earlier run does not speak for this one.
  for (QLabel *l : {LbFamiliares, LbTitulares, lbDDJJ}) l->clear();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    depuracion::Depurar(TxtPeriodo->Text());
  } catch (const std::exception &e) {
    // The cursor is restored before the message box, and the labels stay empty because nothing was
    // reported done.
    QApplication::restoreOverrideCursor();
    ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical);
    return;
  }
  // The labels tell what is done: all of it, once committed.
  for (QLabel *l : {LbFamiliares, LbTitulares, lbDDJJ}) l->setText("Ok");
  QApplication::restoreOverrideCursor();
  ui::MsgBox("Proceso Finalizado !!! Realice un mantenimiento");
}

void FrmDepurar::Cancelar_Click() { close(); }
