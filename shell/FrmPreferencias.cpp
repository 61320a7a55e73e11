/*
 * Keeps two check boxes, the globals `gComprimir` and `gAutoBack`, and the Comprimir and AutoBack
 * values under the program's key in `HKEY_LOCAL_MACHINE` in step. The constructor first sets the
 * defaults (compression on, backup off), then `Cargar` overwrites each box and global from a value
 * that reads. `Aceptar_Click` writes both through `Grabar` and closes.
 */
#include "FrmPreferencias.h"

#include "core/Inicio.h"
#include "platform/settings/RegistroConfig.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Load: the flag and the box take the stored value when it reads; otherwise
// both stay as they are.
void Cargar(const QString &nombre, QCheckBox *caja, quint8 &bandera) {
  QString v;
  if (!gRegistroConfig().LeerValorRegistro(HKEY_LOCAL_MACHINE, ClaveRegistroPrograma(), nombre, v))
    return;
  // Only the exact text "1" counts as on; anything else, such as "yes" or "", turns the flag off.
  bandera = v == "1" ? 1 : 0;
  caja->setChecked(bandera == 1);
}

// The global changes only when the write succeeds. After a failed write the global keeps its
// earlier value while the box keeps the user's choice.
void Grabar(const QString &nombre, QCheckBox *caja, quint8 &bandera) {
  const bool marcada = caja->isChecked();
  if (gRegistroConfig().GrabarValorRegistro(HKEY_LOCAL_MACHINE, ClaveRegistroPrograma(), nombre,
                                            marcada ? "1" : "0"))
    bandera = marcada ? 1 : 0;
}

}  // namespace

FrmPreferencias::FrmPreferencias(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
  setObjectName("FrmPreferencias");
  setWindowTitle("Preferencias");

  chkComprimir = new QCheckBox("Comprimir DDJJ", this);
  chkComprimir->setObjectName("chkComprimir");
  chkComprimir->setChecked(true);
  chkBackup = new QCheckBox("Auto-Copia de seguridad", this);
  chkBackup->setObjectName("chkBackup");
  chkBackup->setChecked(false);
  Aceptar = new QPushButton("Aceptar", this);
  Aceptar->setObjectName("Aceptar");
  Aceptar->setDefault(true);
  Cancelar = new QPushButton("&Cancelar", this);
  Cancelar->setObjectName("Cancelar");

  auto *lay = new QVBoxLayout(this);
  lay->addWidget(chkComprimir);
  lay->addWidget(chkBackup);
  lay->addSpacing(8);
  auto *botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(Aceptar);
  botones->addWidget(Cancelar);
  lay->addLayout(botones);

  connect(Aceptar, &QPushButton::clicked, this, &FrmPreferencias::Aceptar_Click);
  connect(Cancelar, &QPushButton::clicked, this, &FrmPreferencias::Cancelar_Click);

  // Loading runs after the defaults, so a value that does not read leaves the default box state
  // and the global untouched.
  Cargar("Comprimir", chkComprimir, gComprimir);
  Cargar("AutoBack", chkBackup, gAutoBack);

  setMinimumWidth(300);
  adjustSize();
  // The final size is fixed at the layout's hint, widened to at least 300 px.
  setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

void FrmPreferencias::Aceptar_Click() {
  Grabar("Comprimir", chkComprimir, gComprimir);
  Grabar("AutoBack", chkBackup, gAutoBack);
  close();
}

void FrmPreferencias::Cancelar_Click() {
  close();
}
