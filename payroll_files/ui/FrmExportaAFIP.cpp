/*
 * Dialog that writes the tax agency's roster file for one declaration. The constructor builds
 * three group boxes: the target path with a browse button, the declaration labels with a progress
 * bar, and Aceptar and Cancelar. Cargar fills the labels and the default target;
 * MostrarFrmExportaAFIP calls it before showing the form. Command3 only changes the target path.
 * Aceptar hands the path and the company, period and sequence from ctx_ to ExportarArchivoAFIP
 * along with the progress bar, then shows either the DbError's message or the closing message.
 */
#include "FrmExportaAFIP.h"

#include "payroll_files/ArchivoAFIP.h"
#include "RotulosAFIP.h"
#include "core/SvrDatos.h"
#include "platform/db/Ado.h"
#include "platform/ui/BarraProgreso.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/MensajesGuardar.h"
#include "platform/ui/Validacion.h"
#include "platform/ui/Ventanas.h"
#include "platform/ui/PunteroEspera.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using archivo_afip::Rotulo;

FrmExportaAFIP::FrmExportaAFIP(SvrDatos &svr, const ContextoDJ &ctx, QWidget *parent)
    : QDialog(parent), svr_(svr), ctx_(ctx) {
  setObjectName("FrmExportaAFIP");
  setWindowTitle(" Exportar Archivo TASIJP.TXT");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  auto *origen = new QGroupBox("Importar ", this);
  origen->setObjectName("Frame1");
  LbOrigen = Rotulo(QString(), "LbOrigen", origen, true);
  LbOrigen->setMinimumWidth(Pixeles(5400));
  Command3 = new QPushButton("&Examinar", origen);
  Command3->setObjectName("Command3");
  auto *lo = new QHBoxLayout(origen);
  lo->addWidget(Rotulo("Exportar a : ", "Label5", origen));
  lo->addWidget(LbOrigen, 1);
  lo->addWidget(Command3);

  auto *general = new QGroupBox("General Declaracion Jurada", this);
  general->setObjectName("Frame2");
  LbEmpresa = Rotulo(QString(), "LbEmpresa", general, true);
  LbPeriodo = Rotulo(QString(), "LbPeriodo", general, true);
  LbRegistros = Rotulo(QString(), "LbRegistros", general, true);
  Pbar = new QProgressBar(general);
  Pbar->setObjectName("Pbar");
  Pbar->setTextVisible(false);
  // A range of 0 to 1 at 0 shows an empty bar until an export drives it.
  Pbar->setRange(0, 1);
  Pbar->setValue(0);
  auto *lg = new QGridLayout(general);
  lg->addWidget(Rotulo("Empresa :", "Label23", general), 0, 0);
  lg->addWidget(LbEmpresa, 0, 1);
  lg->addWidget(Rotulo("Periodo :", "Label3", general), 1, 0);
  lg->addWidget(LbPeriodo, 1, 1);
  lg->addWidget(Rotulo("Cantidad de Registros :", "Label4", general), 2, 0);
  lg->addWidget(LbRegistros, 2, 1);
  lg->addWidget(Pbar, 3, 0, 1, 2);

  auto *acciones = new QGroupBox(this);
  acciones->setObjectName("Frame3");
  Aceptar = new QPushButton("&Aceptar", acciones);
  Aceptar->setObjectName("Aceptar");
  Aceptar->setToolTip("Iniciar Exportación");
  Cancelar = new QPushButton("&Cancelar", acciones);
  Cancelar->setObjectName("Cancelar");
  Cancelar->setToolTip("Cancelar Operación y Salir");
  ui::CausaValidacion(Cancelar, false);
  auto *la = new QHBoxLayout(acciones);
  la->addStretch(1);
  la->addWidget(Aceptar);
  la->addWidget(Cancelar);

  auto *l = new QVBoxLayout(this);
  l->addWidget(origen);
  l->addWidget(general);
  l->addWidget(acciones);
  // The dialog takes its layout's size and cannot be resized.
  l->setSizeConstraint(QLayout::SetFixedSize);

  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
  connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmExportaAFIP::Cargar() {
  LbEmpresa->setText(ctx_.cCuit + " " + ctx_.cNombre);
  // The period followed by the sequence number, for example "<period>-2" for sequence 2.
  LbPeriodo->setText(ctx_.cPeriodo + "-" + QString::number(ctx_.nSecuencia));
  LbRegistros->clear();
  // The user's home folder: the program's own folder is its data folder,
  // with the live database, no place for a file to hand in.
  LbOrigen->setText(QDir::toNativeSeparators(
      QDir(QDir::homePath()).filePath(QString::fromLatin1(archivo_afip::kArchivoPredeterminado))));
}

void FrmExportaAFIP::showEvent(QShowEvent *e) {
  CentrarEnPantalla(this);
  QDialog::showEvent(e);
}

void FrmExportaAFIP::Command3_Click() {
  // The chooser starts from the current target, converted back to '/' separators.
  const QString ruta = ui::ElegirArchivoGuardarSinConfirmar(
      this, QString(), QDir::fromNativeSeparators(LbOrigen->text()), "Todos los archivos (*)");
  // Cancelled: the target stays.
  if (ruta.isEmpty()) return;
  LbOrigen->setText(QDir::toNativeSeparators(ruta));
}

void FrmExportaAFIP::Aceptar_Click() {
  // The label holds native separators; they are turned back before writing.
  const QString ruta = QDir::fromNativeSeparators(LbOrigen->text());
  // The progress drives both Pbar and the records label.
  ui::BarraProgreso avance(Pbar, LbRegistros);
  try {
    // The wait pointer ends with the try block, before the catch runs, so any message box appears
    // over the normal cursor.
    PunteroEspera espera(this);
    archivo_afip::ExportarArchivoAFIP(svr_, ctx_.cCuit, ctx_.cPeriodo, quint8(ctx_.nSecuencia), ruta,
                                      &avance);
  } catch (const db::DbError &e) {
    // Nothing written: the old file, if any, stays.
    avance.Valor(0);
    // A DbError marked SinIcono is shown as a plain box; any other as critical.
    ui::MsgBox(e.Description, e.SinIcono ? ui::vbOKOnly : ui::vbCritical);
    return;
  }
  ui::MsgBox("Proceso de Exportación Finalizado !!", ui::vbInformation);
  // Cleared only after the message, so the full bar stays visible while the message is open.
  avance.Valor(0);
}

void MostrarFrmExportaAFIP(SvrDatos &svr, QWidget *owner, const ContextoDJ &ctx,
                           const std::function<void()> &alCerrar) {
  {
    FrmExportaAFIP f(svr, ctx, owner);
    f.Cargar();
    ui::EjecutarModal(&f);
  }
  if (alCerrar) alCerrar();
}
