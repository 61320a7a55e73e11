/*
 * Modal form that imports a fund payroll file, in the 007, 008 or csv format, into the roster of
 * the declaration on screen. The constructor builds the two group boxes through ArmarGeneral and
 * ArmarImportar, then fills the labels and selects 007 with its default path, so there is no
 * separate loading call. Clicking a format resets the path to that format's default. Command3
 * browses from a folder remembered across openings. Aceptar runs ImportarNomina once, then
 * disables itself and shows one closing message whose style depends on the result or on the
 * FallaImportacion thrown.
 */
#include "FrmImportarDJXXX.h"

#include "core/SvrDatos.h"
#include "payroll_files/ImportarNomina.h"
#include "platform/ui/BarraProgreso.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Ventanas.h"
#include "shell/Lanzador.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The folder of the last file chosen, where the chooser opens next time.
QString &UltimaCarpeta() {
  // A function-local static, shared by every opening of the form in the process; it starts at the
  // home folder and is updated after each file is chosen.
  static QString carpeta = QDir::homePath();
  return carpeta;
}

QLabel *Rotulo(const QString &texto, const char *nombre, QWidget *padre) {
  auto *l = new QLabel(texto, padre);
  l->setObjectName(nombre);
  return l;
}

QString Extension(const QRadioButton *o007, const QRadioButton *o008) {
  if (o007->isChecked()) return QStringLiteral("007");
  // csv is the answer whenever neither 007 nor 008 is checked.
  return o008->isChecked() ? QStringLiteral("008") : QStringLiteral("csv");
}

}  // namespace

FrmImportarDJXXX::FrmImportarDJXXX(SvrDatos &svr, const ContextoDJ &ctx, QWidget *parent)
    : QDialog(parent), svr_(svr), ctx_(ctx) {
  setObjectName("FrmImportarDJXXX");
  setWindowTitle("Importación de Archivos DJKOLT.XXX");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  Label2 = Rotulo("Nota:  Para los periodos   2020/04 en adelante el campo (32) importe auxliar  "
                  "se ultizara para informar el total NO remunerativo según el  acuerdo  "
                  "ZUR-BRUSA , para mas información vea en la página web las novedades de la "
                  "versión 17.",
                  "Label2", this);
  Label2->setWordWrap(true);
  QFont grande = Label2->font();
  // The note is shown 1.2 times the label's usual point size.
  grande.setPointSizeF(grande.pointSizeF() * 1.2);
  Label2->setFont(grande);
  Aceptar = new QPushButton("&Aceptar", this);
  Aceptar->setObjectName("Aceptar");
  Cancelar = new QPushButton("&Cancelar", this);
  Cancelar->setObjectName("Cancelar");
  // Without auto-default, focus on Cancelar does not make it the dialog's default button, so Enter
  // does not press it.
  Cancelar->setAutoDefault(false);

  auto *botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(Aceptar);
  botones->addWidget(Cancelar);
  auto *l = new QVBoxLayout(this);
  l->addWidget(ArmarGeneral());
  l->addWidget(ArmarImportar());
  l->addWidget(Label2);
  l->addLayout(botones);
  setFixedWidth(Pixeles(8400));

  // Loading: the declaration in the labels, the first format's default path.
  LbEmpresa->setText(ctx_.cCuit + " " + ctx_.cNombre);
  LbPeriodo->setText(ctx_.cPeriodo + "-" + QString::number(ctx_.nSecuencia));
  LbRegistros->clear();
  // setChecked does not emit clicked, so the default path is set by hand on the next line.
  Opt007->setChecked(true);
  LbOrigen->setText(RutaPredeterminada("007"));

  // clicked fires on every user click, so clicking the format already checked also puts its
  // default path back.
  connect(Opt007, &QRadioButton::clicked, this, [this] { Opcion_Click("007"); });
  connect(Opt008, &QRadioButton::clicked, this, [this] { Opcion_Click("008"); });
  connect(Optcsv, &QRadioButton::clicked, this, [this] { Opcion_Click("csv"); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
  connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *FrmImportarDJXXX::ArmarGeneral() {
  auto *marco = new QGroupBox("General Declaracion Jurada", this);
  marco->setObjectName("Frame1");
  LbEmpresa = Rotulo(QString(), "LbEmpresa", marco);
  LbPeriodo = Rotulo(QString(), "LbPeriodo", marco);
  LbRegistros = Rotulo(QString(), "LbRegistros", marco);
  Pbar = new QProgressBar(marco);
  Pbar->setObjectName("Pbar");
  Pbar->setTextVisible(false);
  Pbar->setRange(0, 1);
  Pbar->setValue(0);
  auto *g = new QGridLayout(marco);
  g->addWidget(Rotulo("Empresa :", "Label8", marco), 0, 0);
  g->addWidget(LbEmpresa, 0, 1);
  // The period fills row 1 with no caption beside it.
  g->addWidget(LbPeriodo, 1, 1);
  g->addWidget(Rotulo("Registros Procesados :", "Label1", marco), 2, 0);
  g->addWidget(LbRegistros, 2, 1);
  g->addWidget(Pbar, 3, 0, 1, 2);
  g->setColumnStretch(1, 1);
  return marco;
}

QWidget *FrmImportarDJXXX::ArmarImportar() {
  auto *marco = new QGroupBox("Importar ", this);
  marco->setObjectName("Frame2");
  Opt007 = new QRadioButton("DJKOLT.007", marco);
  Opt007->setObjectName("Opt007");
  Opt008 = new QRadioButton("DJKOLT.008", marco);
  Opt008->setObjectName("Opt008");
  Optcsv = new QRadioButton("DJKOLT.csv", marco);
  Optcsv->setObjectName("Optcsv");
  LbOrigen = Rotulo(QString(), "LbOrigen", marco);
  LbOrigen->setFrameShape(QFrame::Panel);
  LbOrigen->setFrameShadow(QFrame::Sunken);
  Command3 = new QPushButton("&Examinar", marco);
  Command3->setObjectName("Command3");
  // Like Cancelar, Command3 does not take Enter when it has focus.
  Command3->setAutoDefault(false);
  auto *opciones = new QHBoxLayout;
  opciones->addWidget(Opt007);
  opciones->addWidget(Opt008);
  opciones->addWidget(Optcsv);
  opciones->addStretch(1);
  auto *origen = new QHBoxLayout;
  origen->addWidget(Rotulo("Origen : ", "Label5", marco));
  origen->addWidget(LbOrigen, 1);
  origen->addWidget(Command3);
  auto *v = new QVBoxLayout(marco);
  v->addLayout(opciones);
  v->addLayout(origen);
  return marco;
}

QString FrmImportarDJXXX::RutaPredeterminada(const QString &extension) {
  // For example, "csv" gives DJKOLT.csv in the home folder, with native separators.
  return QDir::toNativeSeparators(QDir::home().filePath("DJKOLT." + extension));
}

void FrmImportarDJXXX::showEvent(QShowEvent *e) {
  CentrarEnPantalla(this);
  QDialog::showEvent(e);
}

void FrmImportarDJXXX::Opcion_Click(const QString &extension) {
  LbOrigen->setText(RutaPredeterminada(extension));
}

void FrmImportarDJXXX::Command3_Click() {
  const QString ext = Extension(Opt007, Opt008);
  QString patrones = "*." + ext;
  // Adds the upper-case pattern where it differs: "csv" gives "*.csv *.CSV", while "007" stays
  // "*.007".
  if (ext.toUpper() != ext) patrones += " *." + ext.toUpper();
  const QString filtro = QStringLiteral("Todos los archivos(*.%1) (%2)").arg(ext, patrones);
  // Opens in the remembered folder, not in the folder of the path in the label.
  const QString ruta = ui::ElegirArchivoAbrir(this, QString(), UltimaCarpeta(), filtro);
  // Cancelled: the label keeps its path.
  if (ruta.isEmpty()) return;
  UltimaCarpeta() = QFileInfo(ruta).absolutePath();
  LbOrigen->setText(QDir::toNativeSeparators(ruta));
}

void FrmImportarDJXXX::Aceptar_Click() {
  // One import per opening of the form.
  Aceptar->setEnabled(false);
  using fondo::FormatoDJKOLT;
  // Csv is the choice when neither of the other two buttons is checked.
  const FormatoDJKOLT formato = Opt007->isChecked()   ? FormatoDJKOLT::Archivo007
                                : Opt008->isChecked() ? FormatoDJKOLT::Archivo008
                                                      : FormatoDJKOLT::Csv;
  ui::BarraProgreso progreso(Pbar);
  // The form's own cursor; it is unset below before the message box shows.
  setCursor(Qt::WaitCursor);
  QString mensaje;
  int estilo = ui::vbInformation;
  try {
    // The declaration is passed as company, period and sequence; the path is turned back to '/'
    // separators. The member calculator is reused for every row.
    const fondo::ResultadoImportacion r = fondo::ImportarNomina(
        svr_, {ctx_.cCuit, ctx_.cPeriodo, ctx_.nSecuencia}, formato,
        QDir::fromNativeSeparators(LbOrigen->text()), calculadora_, &progreso);
    // The closing message is built from the result.
    mensaje = fondo::MensajeFinal(r);
    // Employees left out are a warning to read, not the plain end.
    if (r.omitidas.cuantas > 0) estilo = ui::vbExclamation;
  } catch (const fondo::FallaImportacion &e) {
    mensaje = e.Description;
    // A missing file is the plain message; every refusal of the file, and
    // a database that refused the writing, the critical one.
    estilo = e.tipo == fondo::FallaImportacion::NoExiste ? ui::vbOKOnly : ui::vbCritical;
  }
  unsetCursor();
  ui::MsgBox(mensaje, estilo);
}

void MostrarFrmImportarDJXXX(SvrDatos &svr, QWidget *owner, const ContextoDJ &ctx,
                             const std::function<void()> &alCerrar) {
  {
    FrmImportarDJXXX f(svr, ctx, owner);
    ui::EjecutarModal(&f);
  }
  // The inner block destroys the form before alCerrar runs.
  if (alCerrar) alCerrar();
}

void RegistrarFrmImportarDJXXX(SvrDatos &svr) {
  // The lambda holds svr by reference, so svr must outlive every later opening of the form.
  RegistrarDestinoDJ(ventanas::FrmImportarDJXXX,
                     [&svr](QWidget *owner, const ContextoDJ &ctx,
                            const std::function<void()> &alCerrar) {
                       MostrarFrmImportarDJXXX(svr, owner, ctx, alCerrar);
                     });
}
