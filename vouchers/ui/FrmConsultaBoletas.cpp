/*
 * Shows one company's register rows and prints them. On the first show the dialog centres itself,
 * queries the rows into rs_ for the first 13 characters of cEmpresa, and fills MSH from them. The
 * print button hands a clone of rs_ to the RpPagos report and previews it. rs_ is shared by the
 * grid fill and the print. A failed query leaves rs_ unopened, so the grid shows no data rows and
 * printing reports that there is no information.
 */
#include "FrmConsultaBoletas.h"

#include "Grilla.h"
#include "vouchers/Intereses.h"

#include "core/Entorno.h"
#include "platform/valores/Fechas.h"
#include "platform/valores/Numeros.h"
#include "core/SvrDatos.h"
#include "platform/report/Reporte.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Validacion.h"
#include "platform/ui/Ventanas.h"
#include "shell/FrmViewer.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kColumnas = 12;

// A value without data gives an empty cell; any other value gives its text.
QString Entero(const QVariant &v) { return db::SinValor(v) ? QString() : v.toString(); }

QString Fecha(const QVariant &v) {
  const QDate d = fechas::ComoFecha(v);
  return fechas::EscribirDiaMesAnio(d);
}

// An amount is shown with thousands grouping; a value without data leaves the cell empty.
QString Importe(const QVariant &v) {
  return db::SinValor(v) ? QString() : numeros::ImporteMiles(numeros::ANumero(v));
}

}  // namespace

FrmConsultaBoletas::FrmConsultaBoletas(SvrDatos &svr, QWidget *owner) : QDialog(owner), svr_(svr) {
  setObjectName("FrmConsultaBoletas");
  setWindowTitle("Consulta- Seleccion de Boletas Impresas");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(grilla::Pixeles(10620), grilla::Pixeles(5535));

  auto *arriba = new QGroupBox(this);
  arriba->setObjectName("Frame1");
  auto *rotulo = new QLabel("Empresa :", arriba);
  LbEmpresa = new QLabel(arriba);
  LbEmpresa->setObjectName("LbEmpresa");
  LbEmpresa->setFrameShape(QFrame::Panel);
  LbEmpresa->setFrameShadow(QFrame::Sunken);
  auto *la = new QHBoxLayout(arriba);
  la->addWidget(rotulo);
  la->addWidget(LbEmpresa, 1);

  MSH = new QTableWidget(this);
  MSH->setObjectName("MSH");
  grilla::Preparar(MSH);
  MSH->setFixedSize(grilla::Pixeles(10575), grilla::Pixeles(3825));

  auto *abajo = new QGroupBox(this);
  abajo->setObjectName("Frame2");
  CmImprimir = new QPushButton("&Imprimir", abajo);
  CmImprimir->setObjectName("CmImprimir");
  CmImprimir->setToolTip("Informe");
  Cancelar = new QPushButton("&Salir", abajo);
  Cancelar->setObjectName("Cancelar");
  ui::CausaValidacion(Cancelar, false);
  // Neither button is auto-default, so giving one of them focus does not make Enter press it.
  for (QPushButton *b : {CmImprimir, Cancelar}) b->setAutoDefault(false);
  auto *lb = new QHBoxLayout(abajo);
  lb->addStretch(1);
  lb->addWidget(CmImprimir);
  lb->addWidget(Cancelar);

  auto *l = new QVBoxLayout(this);
  l->setContentsMargins(2, 2, 2, 2);
  l->addWidget(arriba);
  l->addWidget(MSH);
  l->addWidget(abajo);

  connect(CmImprimir, &QPushButton::clicked, this, &FrmConsultaBoletas::CmImprimir_Click);
  connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmConsultaBoletas::showEvent(QShowEvent *e) {
  // The load runs only on the first show, so it reads whatever cEmpresa holds at that moment.
  if (!cargada_) {
    cargada_ = true;
    CentrarEnPantalla(this);
    Form_Load();
  }
  QDialog::showEvent(e);
}

void FrmConsultaBoletas::Form_Load() {
  LbEmpresa->setText(cEmpresa);
  try {
    // Only the first 13 characters, the CUIT, filter the rows, and the highest idPago comes first.
    rs_ = svr_.ObtenerRecordset("SELECT * FROM Pagos WHERE Cuit = ? ORDER BY idPago DESC", true,
                                  db::adCmdText, cEmpresa.left(13));
  } catch (const db::DbError &e) {
    // On failure rs_ becomes an unopened recordset, which both the grid fill and the print treat
    // as no rows.
    rs_ = db::Recordset();
    ui::MsgBox(e.Description, ui::vbCritical);
  }
  LlenarGrillaPagos();
}

void FrmConsultaBoletas::LlenarGrillaPagos() {
  grilla::Vaciar(MSH, 1);
  // The titles and widths match the column indexes that the loop below fills, from 0 to 11.
  grilla::Titulos(MSH,
                  {"Reg", "T.Pago", "Periodo", "Sec.", "Fecha", "Deposito", "Capital", "Interes",
                   "NºActa", "F.Acta", "Dias", "F.Pago"},
                  {600, 1200, 800, 400, 1000, 1000, 1000, 1000, 1000, 1000, 800, 1000});
  // An unopened recordset counts as zero rows.
  const long filas = rs_.State() == db::adStateOpen ? rs_.RecordCount() : 0;
  if (filas == 0) {
    grilla::Vaciar(MSH, 2);
    return;
  }
  // Row 0 holds the titles, so record n goes to grid row n + 1.
  MSH->setRowCount(int(filas) + 1);
  rs_.MoveFirst();
  for (int f = 1; !rs_.Eof(); rs_.MoveNext(), ++f) {
    grilla::Poner(MSH, f, 0, Entero(rs_.Value("idPago")));
    grilla::Poner(MSH, f, 2, Entero(rs_.Value("Periodo")));
    grilla::Poner(MSH, f, 3, Entero(rs_.Value("Secuencia")));
    grilla::Poner(MSH, f, 4, Fecha(rs_.Value("Fecha")));
    grilla::Poner(MSH, f, 5, Importe(rs_.Value("Deuda")));
    grilla::Poner(MSH, f, 6, Importe(rs_.Value("Capital")));
    grilla::Poner(MSH, f, 7, Importe(rs_.Value("Interes")));
    grilla::Poner(MSH, f, 8, Entero(rs_.Value("NroActa1")));
    grilla::Poner(MSH, f, 9, Fecha(rs_.Value("FechaACTA")));
    grilla::Poner(MSH, f, 10, Entero(rs_.Value("Dias")));
    grilla::Poner(MSH, f, 11, Fecha(rs_.Value("FechapagoAnterior")));

    const QString tipo = rs_.Value("idTipoPago").toString();
    QString texto;
    if (tipo == "P") texto = "APORTES";
    else if (tipo == "I") texto = "INTERESES";
    else if (tipo == "A") texto = "ACTAS";
    grilla::Poner(MSH, f, 1, texto);
    QTableWidgetItem *celda = MSH->item(f, 1);
    QFont negrita = celda->font();
    negrita.setBold(true);
    celda->setFont(negrita);
    // Interest rows are white on teal and record rows white on red; contribution rows keep the
    // default colours.
    if (tipo == "I" || tipo == "A") {
      celda->setForeground(Qt::white);
      celda->setBackground(tipo == "I" ? QColor(0, 128, 128) : QColor(255, 0, 0));
    }
  }
  // Leaves the recordset on its first row once the grid is filled.
  rs_.MoveFirst();
}

void FrmConsultaBoletas::CmImprimir_Click() {
  // The report gets a clone of rs_; an unopened rs_ gives an unopened copy, which the check below
  // reports as no information.
  db::Recordset copia = rs_.State() == db::adStateOpen ? rs_.Clone() : db::Recordset();
  if (copia.State() != db::adStateOpen || copia.RecordCount() == 0) {
    QApplication::processEvents();
    ui::MsgBox(kMsgSinInformacion, ui::vbCritical, kTituloAviso);
    return;
  }
  rpt::Reporte r;
  {
    // The wait cursor covers opening and setting up the report and is restored before the preview.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    r = rpt::AbrirReporte(gEntorno().path + "\\RpPagos.rpt", 1);
    r.SetDataSource(copia);
    // Formula 1 receives the company caption as a literal.
    r.FormulaText(1, rpt::LiteralFormula("Empresa: " + LbEmpresa->text()));
    QApplication::restoreOverrideCursor();
  }
  FrmViewer::Previsualizar(this, r);
  QApplication::processEvents();
}
