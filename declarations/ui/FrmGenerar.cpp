/*
 * Builds the destination dialog, starts its box at the user's home folder, and turns each way of
 * closing it into the Tag that Preguntar returns once the modal run ends. Examinar only changes
 * the box; Aceptar, Cancelar and the close box decide the answer.
 */
#include "FrmGenerar.h"

#include "platform/ui/Mensajes.h"
#include "platform/ui/Ventanas.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmGenerar::FrmGenerar(QWidget *parent) : QDialog(parent) {
  setObjectName("FrmGenerar");
  setWindowTitle("Generar DJ");
  // The dialog has only a title, a system menu and a close box, with no minimize or maximize
  // buttons. The fixed-size hint and SetFixedSize below keep it from being resized.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  auto *aviso = new QLabel("Selecione un destino donde desee grabar la DDJJ.", this);
  aviso->setObjectName("Label1");
  auto *rotulo = new QLabel("Destino:", this);
  rotulo->setObjectName("Label2");
  TxtDestino = new QLineEdit(this);
  TxtDestino->setObjectName("TxtDestino");
  QFont negrita = TxtDestino->font();
  negrita.setBold(true);
  TxtDestino->setFont(negrita);
  TxtDestino->setMinimumWidth(Pixeles(4800));
  rotulo->setBuddy(TxtDestino);
  Command1 = new QPushButton("&Examinar", this);
  Command1->setObjectName("Command1");
  Command1->setAutoDefault(false);
  Aceptar = new QPushButton("Aceptar", this);
  Aceptar->setObjectName("Aceptar");
  // Aceptar is the default button, so Enter in the box accepts. The other two buttons do not
  // become the default when they take the focus.
  Aceptar->setDefault(true);
  Cancelar = new QPushButton("&Cancelar", this);
  Cancelar->setObjectName("Cancelar");
  Cancelar->setAutoDefault(false);
  // A plain object that keeps the save chooser's settings as dynamic properties for Command1_Click
  // to read back.
  CommonDialog1 = new QObject(this);
  CommonDialog1->setObjectName("CommonDialog1");
  CommonDialog1->setProperty("FileName", "DJTarvine.DJZ");
  // Every file, with or without a dot in its name.
  CommonDialog1->setProperty("Filter", "Todos los archivos (*)");

  auto *destino = new QHBoxLayout;
  destino->addWidget(rotulo);
  destino->addWidget(TxtDestino, 1);
  destino->addWidget(Command1);
  auto *botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(Aceptar);
  botones->addWidget(Cancelar);
  auto *l = new QVBoxLayout(this);
  l->addWidget(aviso);
  l->addLayout(destino);
  l->addSpacing(8);
  l->addLayout(botones);
  l->setSizeConstraint(QLayout::SetFixedSize);

  // Form load: every run starts at the user's home folder.
  TxtDestino->setText(QDir::toNativeSeparators(QDir::homePath()));

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
  connect(Cancelar, &QPushButton::clicked, this, [this] { Cancelar_Click(); });
}

void FrmGenerar::showEvent(QShowEvent *e) {
  CentrarEnPantalla(this);
  QDialog::showEvent(e);
}

void FrmGenerar::Command1_Click() {
  // A blank box starts the chooser at the home folder. Otherwise the box's text is used untrimmed,
  // with native separators turned to '/'.
  const QString carpeta = TxtDestino->text().trimmed().isEmpty()
                              ? QDir::homePath()
                              : QDir::fromNativeSeparators(TxtDestino->text());
  CommonDialog1->setProperty("InitDir", carpeta);
  const QString ruta = ui::ElegirArchivoGuardar(
      this, QString(), QDir(carpeta).filePath(CommonDialog1->property("FileName").toString()),
      CommonDialog1->property("Filter").toString());
  // Cancelled: the box keeps its text.
  if (ruta.isEmpty()) return;
  // The chosen file's folder; the writer names the file itself.
  TxtDestino->setText(QDir::toNativeSeparators(QFileInfo(ruta).absolutePath()));
}

void FrmGenerar::Aceptar_Click() {
  // Tag takes the text untrimmed. An empty box goes to reject(), so the answer stays "" rather
  // than a folder.
  Tag = TxtDestino->text();
  if (Tag.isEmpty()) {
    reject();
    return;
  }
  accept();
}

void FrmGenerar::Cancelar_Click() {
  // The base reject is called directly, skipping the override that would clear Tag. The "NO" set
  // afterwards still holds when Preguntar reads Tag after the run ends.
  QDialog::reject();
  Tag = "NO";
}

void FrmGenerar::reject() {
  // The close box and Escape: no answer.
  Tag.clear();
  QDialog::reject();
}

QString FrmGenerar::Preguntar() {
  FrmGenerar f;
  ui::EjecutarModal(&f);
  return f.Tag;
}
