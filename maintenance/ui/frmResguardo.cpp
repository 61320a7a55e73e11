/*
 * Runs the backup and restore dialog. The first tab zips the data folder's database under a chosen
 * folder and name, and the second restores it from a chosen archive into the data folder.
 * Aceptar_Click picks the task from the current tab, closes the data server's connection around it
 * and then tries to reopen it, showing any error from that. The work itself is in mantenimiento.
 * Here the paths are gathered, a reserved destination and an existing archive are checked, and
 * db::DbError descriptions are shown as they come.
 */
#include "maintenance/ui/frmResguardo.h"

#include "core/Entorno.h"
#include "maintenance/Mantenimiento.h"
#include "core/SvrDatos.h"
#include "platform/ui/Mensajes.h"
#include "shell/Formularios.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const char *const kFiltro = "Todos los archivos (*)";

// Disabled boxes (the backup's origin and the restore's destination) show the data folder without
// letting it be edited.
QLineEdit *Caja(QWidget *padre, const char *nombre, bool habilitada = true) {
  auto *c = new QLineEdit(padre);
  c->setObjectName(nombre);
  c->setEnabled(habilitada);
  c->setMinimumWidth(340);
  return c;
}

QPushButton *Boton(QWidget *padre, const char *nombre, const char *texto) {
  auto *b = new QPushButton(texto, padre);
  b->setObjectName(nombre);
  b->setAutoDefault(false);
  return b;
}

// The program folder as the window shows it, without a trailing "/".
QString CarpetaDatos() {
  // Separators become "/" and trailing slashes are trimmed, but a lone "/" is kept; for example
  // "C:/Datos//" gives "C:/Datos".
  QString c = QDir::fromNativeSeparators(gEntorno().path);
  while (c.size() > 1 && c.endsWith('/')) c.chop(1);
  return c;
}

// Whether a window of the program other than `esta` is open: the main
// window and the splash are not in the registry.
bool OtraVentanaAbierta(const QWidget *esta) {
  // Only visible windows count, so a registered but hidden window does not block a restore.
  for (const QWidget *w : FormulariosAbiertos())
    if (w != esta && w->isVisible()) return true;
  return false;
}

// The wait cursor lasts for the object's scope. Leaving a try block by an exception destroys it
// before the catch runs, so messages appear with the normal cursor.
struct RelojArena {
  RelojArena() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RelojArena() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

frmResguardo::frmResguardo(SvrDatos &svr, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      svr_(svr) {
  setObjectName("frmResguardo");
  setWindowTitle("Copia de Seguridad");

  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName("SSTab1");

  // The pages are created without a parent; addTab reparents them to the tab widget.
  auto *resguardar = new QWidget;
  auto *r = new QVBoxLayout(resguardar);
  r->addWidget(new QLabel("Genera  Copia de Seguridad de los archivos del sistema"));
  auto *fr = new QFormLayout;
  txtorigen = Caja(resguardar, "txtorigen", false);
  txtNombre = Caja(resguardar, "txtNombre");
  TxtDestino = Caja(resguardar, "TxtDestino");
  Command1 = Boton(resguardar, "Command1", "&Examinar");
  fr->addRow("Origen", txtorigen);
  fr->addRow("Nombre del archivo de Resguardo", txtNombre);
  auto *destino = new QHBoxLayout;
  destino->addWidget(TxtDestino);
  destino->addWidget(Command1);
  fr->addRow("Destino", destino);
  r->addLayout(fr);
  r->addStretch();
  SSTab1->addTab(resguardar, "&Resguardar");

  auto *restaurar = new QWidget;
  auto *s = new QVBoxLayout(restaurar);
  s->addWidget(new QLabel("Recupera una Copia de Seguridad"));
  auto *fs = new QFormLayout;
  txtOrigenRes = Caja(restaurar, "txtOrigenRes");
  Command3 = Boton(restaurar, "Command3", "&Examinar");
  txtDestinoRes = Caja(restaurar, "txtDestinoRes", false);
  auto *origen = new QHBoxLayout;
  origen->addWidget(txtOrigenRes);
  origen->addWidget(Command3);
  fs->addRow("Origen del archivo de Resguardo", origen);
  fs->addRow("Destino", txtDestinoRes);
  s->addLayout(fs);
  s->addStretch();
  SSTab1->addTab(restaurar, "R&estaurar");

  Aceptar = Boton(this, "Aceptar", "&Iniciar");
  Aceptar->setToolTip("Iniciar Resguardo");
  Cancelar = Boton(this, "Cancelar", "&Cancelar");
  Cancelar->setToolTip("Cancelar Operación y Salir");
  auto *lay = new QVBoxLayout(this);
  lay->addWidget(SSTab1);
  auto *botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(Aceptar);
  botones->addWidget(Cancelar);
  lay->addLayout(botones);

  connect(Command1, &QPushButton::clicked, this, &frmResguardo::Command1_Click);
  connect(Command3, &QPushButton::clicked, this, &frmResguardo::Command3_Click);
  connect(Aceptar, &QPushButton::clicked, this, &frmResguardo::Aceptar_Click);
  connect(Cancelar, &QPushButton::clicked, this, &frmResguardo::Cancelar_Click);

  // Load: the default name is computed now, not when the process starts.
  const QString carpeta = CarpetaDatos();
  // The first tab is selected, so Aceptar starts a backup unless the user switches tabs.
  SSTab1->setCurrentIndex(0);
  txtorigen->setText(carpeta);
  // Ahora is the clock tests can replace with mantenimiento::FijarReloj.
  txtNombre->setText(mantenimiento::NombreResguardoPorOmision(mantenimiento::Ahora()));
  TxtDestino->setText(carpeta + "/" + mantenimiento::kCarpetaResguardo);
  txtOrigenRes->clear();
  txtDestinoRes->setText(carpeta);

  adjustSize();
  setFixedSize(sizeHint());
}

void frmResguardo::Command1_Click() {
  // The chooser starts in the destination folder when it exists, otherwise
  // in the user's home, with the archive's name.
  const QString carpeta =
      QFileInfo(TxtDestino->text()).isDir() ? TxtDestino->text() : QDir::homePath();
  // The chooser proposes the current name inside the chosen start folder; cancelling returns an
  // empty text and leaves both boxes as they were.
  const QString ruta = ui::ElegirArchivoGuardar(this, QString(), carpeta + "/" + txtNombre->text(), kFiltro);
  if (ruta.isEmpty()) return;
  // The path is cut at its last "/": "D:/Copias/a.Zip" gives destination "D:/Copias" and name
  // "a.Zip".
  const auto [destino, nombre] = mantenimiento::PartirRuta(QDir::fromNativeSeparators(ruta));
  txtNombre->setText(nombre);
  TxtDestino->setText(destino);
}

void frmResguardo::Command3_Click() {
  const QString ruta = ui::ElegirArchivoAbrir(
      this, QString(), CarpetaDatos() + "/" + mantenimiento::kCarpetaResguardo, kFiltro);
  if (!ruta.isEmpty()) txtOrigenRes->setText(QDir::fromNativeSeparators(ruta));
}

void frmResguardo::Aceptar_Click() {
  // An open window keeps the rows it read and would write them back over
  // the restored file: the restore waits until the others are closed.
  if (SSTab1->currentIndex() != 0 && OtraVentanaAbierta(this)) {
    ui::MsgBox("Cierre las demás ventanas antes de restaurar la copia de seguridad.", ui::vbInformation);
    return;
  }
  // The connection is closed before either task and reopened after, also when a message ended the
  // task early.
  svr_.Desconectar();
  if (SSTab1->currentIndex() == 0)
    GenerarResguardo();
  else if (txtOrigenRes->text().isEmpty())
    ui::MsgBox("Ingrese el archivo a restaurar.", ui::vbCritical);
  else
    RecuperarResguardo();
  try {
    svr_.Conectar();
  } catch (const std::exception &e) {
    ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical);
  }
}

void frmResguardo::Cancelar_Click() { close(); }

void frmResguardo::GenerarResguardo() {
  // This joined path serves only the messages and the existence check; the backup gets the folder
  // and the name separately.
  const QString archivo = TxtDestino->text() + "/" + txtNombre->text();
  // A file the program uses is never a backup's destination.
  const QString reservado =
      mantenimiento::ArchivoReservado(txtorigen->text(), TxtDestino->text(), txtNombre->text());
  // The reserved-file check comes before the replace prompt, so a file the program uses is never
  // offered for replacement.
  if (!reservado.isEmpty()) {
    ui::MsgBox(mantenimiento::MensajeDestinoReservado(archivo, reservado), ui::vbCritical);
    return;
  }
  // An archive of that name is replaced only when the user says so.
  if (QFileInfo::exists(archivo) &&
      ui::MsgBox("El archivo " + archivo + " ya existe. ¿Desea reemplazarlo?",
                 ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2) != ui::vbYes)
    return;
  try {
    RelojArena reloj;
    mantenimiento::GenerarResguardo(txtorigen->text(), TxtDestino->text(), txtNombre->text());
  } catch (const db::DbError &e) {
    // Description already holds the whole message built by mantenimiento::MensajeFalla, so it is
    // shown as it comes, without an icon.
    ui::MsgBox(e.Description);
    return;
  }
  ui::MsgBox("Proceso de Resguardo Finalizado con exito.");
}

void frmResguardo::RecuperarResguardo() {
  svr_.Desconectar();
  try {
    RelojArena reloj;
    // txtDestinoRes holds the data folder set in the constructor, and the restore replaces the
    // database file there.
    mantenimiento::RecuperarResguardo(txtOrigenRes->text(), txtDestinoRes->text());
  } catch (const db::DbError &e) {
    ui::MsgBox(e.Description);
    return;
  }
  ui::MsgBox("Proceso de Restauración a  Finalizado con exito.");
}
