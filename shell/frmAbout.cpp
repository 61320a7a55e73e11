/*
 * Builds the about box: a fixed-size dialog showing the program title, the major.minor.revision
 * version, the schema step read from the database's Parametros row, the temporary folder, a
 * bar-code label and two buttons. The constructor creates every widget, lays them out and wires
 * the buttons. Nothing is read again later, so the schema step shown is the one found when the box
 * opened. The system-information button looks up a path in the settings store through GetKeyValue
 * and starts that program detached. It falls back to a message when the program cannot be found or
 * started.
 */
#include "shell/frmAbout.h"

#include "core/Library.h"
#include "core/SvrDatos.h"
#include "core/Version.h"
#include "platform/report/Code128.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/Mensajes.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The label whose text the voucher bar-code font shows as bars: the program
// draws them itself, so they show on every machine.
class EtiquetaBarras : public QLabel {
 public:
  using QLabel::QLabel;
  // The height is fixed at 40 pixels, while the width still follows QLabel's hint for the text in
  // the current font.
  QSize sizeHint() const override { return {QLabel::sizeHint().width(), 40}; }
  // Returning the same hint keeps a layout from squeezing the bars below 40 pixels.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    // QLabel's own painting is replaced, so the text is never drawn as glyphs; the background is
    // filled first because only bars are painted over it.
    p.fillRect(rect(), palette().color(backgroundRole()));
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::WindowText));
    // The text is encoded and drawn across the whole label. logicalDpiX() / 25.4 turns dots per
    // inch into pixels per millimetre; at 96 dpi that is about 3.78.
    rpt::code128::Dibujar(p, QRectF(rect()), rpt::code128::Codificar(text()),
                          logicalDpiX() / 25.4);
  }
};

// The label gets `padre` as its parent, so the dialog owns and deletes it. The object name lets it
// be found by name.
QLabel *Etiqueta(QWidget *padre, const char *nombre, const QString &texto = QString()) {
  auto *l = new QLabel(texto, padre);
  l->setObjectName(nombre);
  return l;
}

// The schema step of the database's Parametros row; empty when unreadable.
QString VersionDatos(SvrDatos &svr) {
  try {
    // Only the first row is used; the table is expected to hold one.
    db::Recordset rs = svr.ObtenerRecordset("select * from Parametros", true, db::adCmdText);
    // No row gives an empty text, and so does a Null Version, through QVariant::toString.
    return rs.Eof() ? QString() : rs.Value("Version").toString();
  } catch (const std::exception &) {
    // On any std::exception the server's connection is closed and the box still opens, with an
    // empty schema step.
    svr.Desconectar();
    return QString();
  }
}

// Starts a program with its arguments, without a shell.
bool Iniciar(const QString &lineaComandos) {
  // splitCommand honours quotes, so `"a b\x.exe" /s` yields the program `a b\x.exe` and one
  // argument `/s`.
  QStringList partes = QProcess::splitCommand(lineaComandos);
  // An empty or blank value gives no parts, and so no program; false lets the caller show its
  // message.
  if (partes.isEmpty()) return false;
  const QString programa = partes.takeFirst();
  // The program is started detached, so it keeps running after the dialog closes. The result is
  // false when it cannot be started.
  return QProcess::startDetached(programa, partes);
}

}  // namespace

frmAbout::frmAbout(SvrDatos &svr, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("frmAbout");
  // The same title serves the caption and the large label.
  const QString titulo = ui::kTituloAplicacion;
  setWindowTitle("Acerca de " + titulo);

  lblTitle = Etiqueta(this, "lblTitle", titulo);
  QFont grande = lblTitle->font();
  // The title is 8 points larger than the label's default font; for example, 9 points becomes 17,
  // in bold.
  grande.setPointSize(grande.pointSize() + 8);
  grande.setBold(true);
  lblTitle->setFont(grande);
  Label1 = Etiqueta(this, "Label1", "Versión                :");
  lblVersion = Etiqueta(this, "lblVersion",
                        QString("%1.%2.%3").arg(kVersionMayor).arg(kVersionMenor).arg(kVersionRevision));
  Label2 = Etiqueta(this, "Label2", "Versión de Datos :");
  // The database is read once, here.
  lbversiondatos = Etiqueta(this, "lbversiondatos", VersionDatos(svr));
  // Native separators show the path as the platform writes it. The path is made selectable on the
  // next line so it can be copied.
  LbTemp = Etiqueta(this, "LbTemp", QDir::toNativeSeparators(DirectorioTemporal()));
  LbTemp->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The words of the voucher's bar-code font, drawn as its bars.
  Label3 = new EtiquetaBarras("Error Fuente 128", this);
  Label3->setObjectName("Label3");
  // The font only changes the width that QLabel's size hint reports. The bars come from
  // paintEvent, whether or not this font exists on the machine.
  QFont barras("BarCode 128", 12);
  Label3->setFont(barras);
  lblDescription = Etiqueta(this, "lblDescription",
                            "El sindicato entrega este sistema como la herramienta con la que los "
                            "empleadores preparan las declaraciones juradas que deben presentar.");
  lblDescription->setWordWrap(true);
  lblDisclaimer = Etiqueta(this, "lblDisclaimer",
                           "Advertencia: este programa está protegido por las leyes de propiedad "
                           "intelectual. Su copia o distribución sin autorización está prohibida.");
  lblDisclaimer->setWordWrap(true);
  cmdOK = new QPushButton("Aceptar", this);
  cmdOK->setObjectName("cmdOK");
  // As the default button, cmdOK is what Enter presses.
  cmdOK->setDefault(true);
  cmdSysInfo = new QPushButton("&Info. del sistema...", this);
  cmdSysInfo->setObjectName("cmdSysInfo");
  // Without auto-default, focusing this button does not take Enter away from cmdOK.
  cmdSysInfo->setAutoDefault(false);

  auto *grilla = new QGridLayout;
  grilla->addWidget(Label1, 0, 0);
  grilla->addWidget(lblVersion, 0, 1);
  grilla->addWidget(Label2, 1, 0);
  grilla->addWidget(lbversiondatos, 1, 1);
  // Column 1 takes the spare width, so the captions keep their natural width.
  grilla->setColumnStretch(1, 1);
  auto *lay = new QVBoxLayout(this);
  lay->addWidget(lblTitle);
  lay->addLayout(grilla);
  lay->addWidget(LbTemp);
  lay->addWidget(Label3);
  lay->addWidget(lblDescription);
  lay->addSpacing(6);
  auto *pie = new QHBoxLayout;
  pie->addWidget(lblDisclaimer, 1);
  auto *botones = new QVBoxLayout;
  botones->addWidget(cmdOK);
  botones->addWidget(cmdSysInfo);
  pie->addLayout(botones);
  lay->addLayout(pie);

  // Enter and Esc both press "Aceptar".
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);
  connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

  // The width is fixed first, so the word-wrapped labels get their height for 480 pixels.
  // adjustSize then picks the height, and setFixedSize freezes both.
  setFixedWidth(480);
  adjustSize();
  setFixedSize(size());
}

bool frmAbout::GetKeyValue(int raiz, const QString &clave, const QString &nombre, QString &valor) {
  QString leido;
  // RaizRegistro turns the plain int root into the settings store's root type.
  if (!gRegistroConfig().LeerValorRegistro(RaizRegistro(raiz), clave, nombre, leido)) {
    // On failure the output is emptied, so a caller never sees text left from before.
    valor.clear();
    return false;
  }
  valor = leido;
  return true;
}

void frmAbout::StartSysInfo() {
  QString valor;
  // The first key holds a full command line, which Iniciar splits. If the key is found but the
  // program does not start, the second key is not tried and the message is shown.
  if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", valor)) {
    if (Iniciar(valor)) return;
  } else if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO",
                         valor)) {
    // The second key holds a folder; the program's file name is appended to it.
    const QString programa = valor + "/MSINFO32.EXE";
    // The isFile check sends a missing program to the message instead of a failed start.
    if (QFileInfo(programa).isFile() && QProcess::startDetached(programa, {})) return;
  }
  // Reached whenever neither lookup started a program.
  ui::MsgBox("La información del sistema no está disponible en este momento");
}
