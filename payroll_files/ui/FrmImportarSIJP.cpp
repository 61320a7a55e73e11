/*
 * Modal form that imports a .txt roster file into the roster of the declaration on screen. Cargar
 * fills the labels and starts the path at the home folder. Command3 picks the file and sets
 * elegido_. Aceptar runs ImportarSicoss, which first reads the whole file into a NominaSicoss with
 * LeerArchivoSicoss, and only when rows came back hands them, with calc_ and the progress bar, to
 * archivo_afip::ImportarSicoss. Reading and importing sit in separate try blocks that catch
 * different types and react differently.
 */
#include "FrmImportarSIJP.h"

#include "payroll_files/ArchivoAFIPImportacion.h"
#include "payroll_files/ArchivoAFIPLectura.h"
#include "RotulosAFIP.h"
#include "core/SvrDatos.h"
#include "platform/db/Ado.h"
#include "platform/ui/BarraProgreso.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Validacion.h"
#include "platform/ui/Ventanas.h"
#include "platform/ui/PunteroEspera.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using archivo_afip::Rotulo;

FrmImportarSIJP::FrmImportarSIJP(SvrDatos &svr, const ContextoDJ &ctx, QWidget *parent)
    : QDialog(parent), svr_(svr), ctx_(ctx) {
  setObjectName("FrmImportarSIJP");
  setWindowTitle("Importacion Archivo SICOS.");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  LbEmpresa = Rotulo(QString(), "LbEmpresa", this, true);
  lbPeriodo = Rotulo(QString(), "lbPeriodo", this, true);
  auto *nota = Rotulo("Desde el periodo  2009/01 en adelante importa la Remuneracion 2 como "
                      "imponible a ZUR, y la Remuneracion 4  como imponible Obra Social.",
                      "Label1", this);
  nota->setWordWrap(true);
  auto *datos = new QGridLayout;
  datos->addWidget(Rotulo("Empresa :", "Label23", this), 0, 0);
  datos->addWidget(LbEmpresa, 0, 1);
  datos->addWidget(Rotulo("Periodo :", "Label3", this), 1, 0);
  datos->addWidget(lbPeriodo, 1, 1);
  datos->setColumnStretch(1, 1);

  auto *archivo = new QGroupBox("Archivo ", this);
  archivo->setObjectName("Frame1");
  LbOrigen = Rotulo(QString(), "LbOrigen", archivo, true);
  LbOrigen->setMinimumWidth(Pixeles(5400));
  Command3 = new QPushButton("&Examinar", archivo);
  Command3->setObjectName("Command3");
  Pbar = new QProgressBar(archivo);
  Pbar->setObjectName("Pbar");
  Pbar->setTextVisible(false);
  Pbar->setRange(0, 1);
  Pbar->setValue(0);
  auto *la = new QGridLayout(archivo);
  la->addWidget(Rotulo("Origen : ", "Label5", archivo), 0, 0);
  la->addWidget(LbOrigen, 0, 1);
  la->addWidget(Command3, 0, 2);
  la->addWidget(Pbar, 1, 0, 1, 3);
  la->setColumnStretch(1, 1);

  Aceptar = new QPushButton("Aceptar", this);
  Aceptar->setObjectName("Aceptar");
  Cancelar = new QPushButton("&Cancelar", this);
  Cancelar->setObjectName("Cancelar");
  ui::CausaValidacion(Cancelar, false);
  auto *botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(Aceptar);
  botones->addWidget(Cancelar);

  auto *l = new QVBoxLayout(this);
  l->addLayout(datos);
  l->addWidget(nota);
  l->addWidget(archivo);
  l->addLayout(botones);
  l->setSizeConstraint(QLayout::SetFixedSize);

  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Aceptar, &QPushButton::clicked, this, [this] { ImportarSicoss(); });
  connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmImportarSIJP::Cargar() {
  LbEmpresa->setText(ctx_.cCuit + " " + ctx_.cNombre);
  lbPeriodo->setText(ctx_.cPeriodo + "-" + QString::number(ctx_.nSecuencia));
  // The label starts on a folder, not a file. elegido_ stays false until the chooser returns a
  // file, so pressing Aceptar first is reported as no file.
  LbOrigen->setText(QDir::toNativeSeparators(QDir::homePath()));
}

void FrmImportarSIJP::showEvent(QShowEvent *e) {
  CentrarEnPantalla(this);
  QDialog::showEvent(e);
}

void FrmImportarSIJP::Command3_Click() {
  const QFileInfo actual(QDir::fromNativeSeparators(LbOrigen->text()));
  // The first time, the chooser opens in the folder the label shows; afterwards, in the folder of
  // the chosen file.
  const QString carpeta = actual.isDir() ? actual.filePath() : actual.absolutePath();
  const QString ruta = ui::ElegirArchivoAbrir(this, QString(), carpeta,
                                              "Todos los archivos (*.txt *.TXT)");
  // Cancelled: the file stays.
  if (ruta.isEmpty()) return;
  LbOrigen->setText(QDir::toNativeSeparators(ruta));
  // Set only when a file was actually chosen; a cancelled chooser leaves it unchanged.
  elegido_ = true;
}

void FrmImportarSIJP::ImportarSicoss() {
  const QString ruta = QDir::fromNativeSeparators(LbOrigen->text());
  archivo_afip::NominaSicoss nomina;
  try {
    // With no file chosen yet there is no file; a folder chosen is told
    // for what it is.
    if (!elegido_) throw archivo_afip::FaltaArchivo(ruta);
    nomina = archivo_afip::LeerArchivoSicoss(ruta);
  } catch (const db::DbError &e) {
    // A DbError marked SinIcono is shown as a plain box; any other as critical.
    ui::MsgBox(e.Description, e.SinIcono ? ui::vbOKOnly : ui::vbCritical);
    // A file that is not there is told, then that there is nothing to
    // process; a refused one only.
    if (!e.SinIcono) return;
  }
  // Reached after a successful read, or after a SinIcono failure, in which case nomina keeps its
  // initial value. A file with no rows also ends here.
  if (nomina.isEmpty()) {
    ui::MsgBox("No Hay Datos Para Procesar", ui::vbCritical);
    return;
  }
  // The progress bar is set up only once there are rows to write.
  ui::BarraProgreso avance(Pbar);
  try {
    // The wait pointer ends with the try block, so the message box below appears over the normal
    // cursor.
    PunteroEspera espera(this);
    archivo_afip::ImportarSicoss(svr_, ctx_.cCuit, ctx_.cPeriodo, ctx_.nSecuencia, nomina, calc_,
                                 &avance);
  } catch (const std::exception &e) {
    // A row that cannot be computed or a batch that cannot be written: the
    // transaction is rolled back.
    ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical);
    return;
  }
  // The bar is cleared before the closing message, not after it.
  avance.Valor(0);
  ui::MsgBox("Proceso Finalizado !!!", ui::vbInformation);
}

void MostrarFrmImportarSIJP(SvrDatos &svr, QWidget *owner, const ContextoDJ &ctx,
                            const std::function<void()> &alCerrar) {
  {
    FrmImportarSIJP f(svr, ctx, owner);
    f.Cargar();
    ui::EjecutarModal(&f);
  }
  if (alCerrar) alCerrar();
}
