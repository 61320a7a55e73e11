/*
 * Dialog that copies the employee roster of another declaration of the same company into the
 * current one, which ContextoDJ names by CUIT, period and sequence. The grid lists every other
 * declaration from ctx_.rsDecla, and clicking a row shows the choice. Aceptar builds a PedidoCopia
 * and runs CopiarNomina with the calculator and the progress bar. Cargar must run after
 * construction and before the dialog is shown, because it creates calc_, which Aceptar_Click
 * dereferences. MostrarFrmCopiarDJ performs that whole sequence and destroys the dialog
 * afterwards.
 */
#include "imports/ui/FrmCopiarDJ.h"

#include "calculator/CalcularAportes.h"
#include "core/SvrDatos.h"
#include "imports/CopiaDJ.h"
#include "imports/ImportarDJS.h"
#include "platform/db/Ado.h"
#include "platform/ui/BarraProgreso.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Validacion.h"
#include "platform/ui/Ventanas.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace importaciones;

namespace {

QLabel *EtiquetaCopia(QWidget *padre, const char *nombre, const QString &texto = QString()) {
  auto *l = new QLabel(texto, padre);
  l->setObjectName(nombre);
  return l;
}

// A cell that has no item reads as empty text.
QString Celda(const QTableWidget *g, int fila, int columna) {
  const QTableWidgetItem *i = g->item(fila, columna);
  return i ? i->text() : QString();
}

}  // namespace

// The window keeps only a title and a close button.
FrmCopiarDJ::FrmCopiarDJ(SvrDatos &svr, const ContextoDJ &ctx, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), svr_(svr),
      ctx_(ctx) {
  setObjectName("FrmCopiarDJ");
  setWindowTitle(QString::fromUtf8("Copiar  Declaración Jurada"));

  LbEmpresa = EtiquetaCopia(this, "LbEmpresa");
  lbPeriodo = EtiquetaCopia(this, "lbPeriodo");
  lbSecuencia = EtiquetaCopia(this, "lbSecuencia");
  LbDjCopiar = EtiquetaCopia(this, "LbDjCopiar");
  Label2 = EtiquetaCopia(this, "Label2",
                    QString::fromUtf8("Seleccione la Dj desde la cual copiará la Nomina de Empleados."
                                      "Recuerde que si tiene empledos ingresados se eliminaran con la "
                                      "operación."));
  Label2->setWordWrap(true);
  MSH1 = new QTableWidget(0, 2, this);
  MSH1->setObjectName("MSH1");
  MSH1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSH1->setSelectionBehavior(QAbstractItemView::SelectRows);
  MSH1->setSelectionMode(QAbstractItemView::SingleSelection);
  MSH1->verticalHeader()->hide();
  Pbar = new QProgressBar(this);
  Pbar->setObjectName("Pbar");
  Pbar->setTextVisible(false);
  Aceptar = new QPushButton("Aceptar", this);
  Aceptar->setObjectName("Aceptar");
  Cancelar = new QPushButton("&Cancelar", this);
  Cancelar->setObjectName("Cancelar");
  ui::CausaValidacion(Cancelar, false);

  auto *datos = new QGridLayout;
  datos->addWidget(EtiquetaCopia(this, "Label23", "Empresa :"), 0, 0);
  datos->addWidget(LbEmpresa, 0, 1);
  datos->addWidget(EtiquetaCopia(this, "Label3", "Periodo :"), 1, 0);
  datos->addWidget(lbPeriodo, 1, 1);
  datos->addWidget(EtiquetaCopia(this, "Label1(0)", "Secuencia :"), 2, 0);
  datos->addWidget(lbSecuencia, 2, 1);
  auto *marco = new QGroupBox("Declaraciones", this);
  auto *m = new QHBoxLayout(marco);
  m->addWidget(MSH1);
  auto *derecha = new QVBoxLayout;
  auto *elegida = new QHBoxLayout;
  elegida->addWidget(EtiquetaCopia(this, "Label4", "Periodo :"));
  elegida->addWidget(LbDjCopiar, 1);
  derecha->addLayout(elegida);
  derecha->addWidget(Label2);
  derecha->addStretch();
  m->addLayout(derecha, 1);
  auto *botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(Aceptar);
  botones->addWidget(Cancelar);
  auto *lay = new QVBoxLayout(this);
  lay->addLayout(datos);
  lay->addWidget(marco);
  lay->addWidget(Pbar);
  lay->addLayout(botones);

  // The click's row and column are not used: MSH1_Click reads currentRow(). Moving the selection
  // with the keyboard does not update LbDjCopiar.
  connect(MSH1, &QTableWidget::cellClicked, this, &FrmCopiarDJ::MSH1_Click);
  connect(Aceptar, &QPushButton::clicked, this, &FrmCopiarDJ::Aceptar_Click);
  connect(Cancelar, &QPushButton::clicked, this, &FrmCopiarDJ::Cancelar_Click);
}

FrmCopiarDJ::~FrmCopiarDJ() = default;

void FrmCopiarDJ::Cargar() {
  // Created here rather than in the constructor; Aceptar_Click needs it to exist.
  calc_ = std::make_unique<CalcularAportes>();
  LbEmpresa->setText(ctx_.cCuit + " " + ctx_.cNombre);
  lbPeriodo->setText(ctx_.cPeriodo);
  lbSecuencia->setText(QString::number(ctx_.nSecuencia));
  LbDjCopiar->clear();
  CargarGrillaDeclaraciones();
  resize(Pixeles(7000), Pixeles(4500));
}

void FrmCopiarDJ::CargarGrillaDeclaraciones() {
  MSH1->setHorizontalHeaderLabels({"Periodo", "Sec"});
  MSH1->setColumnWidth(0, Pixeles(900));
  MSH1->setColumnWidth(1, Pixeles(450));
  MSH1->setRowCount(0);
  // When no declarations recordset is open, the grid stays empty and LbDjCopiar stays cleared by
  // Cargar.
  if (ctx_.rsDecla.State() != db::adStateOpen) return;
  // Walks a clone rather than ctx_.rsDecla itself.
  db::Recordset d = ctx_.rsDecla.Clone();
  for (d.MoveFirst(); !d.Eof(); d.MoveNext()) {
    const QString periodo = d.Value("Periodo").toString();
    const int secuencia = d.Value("Secuencia").toInt();
    // The target itself is never offered.
    if (periodo == ctx_.cPeriodo && secuencia == ctx_.nSecuencia) continue;
    const int fila = MSH1->rowCount();
    MSH1->insertRow(fila);
    MSH1->setItem(fila, 0, new QTableWidgetItem(periodo));
    MSH1->setItem(fila, 1, new QTableWidgetItem(QString::number(secuencia)));
  }
  // When at least one row is listed, the first row is selected and the label shows it; otherwise
  // the label is cleared.
  if (MSH1->rowCount() > 0) MSH1->setCurrentCell(0, 0);
  MSH1_Click();
}

void FrmCopiarDJ::MSH1_Click() {
  const int fila = MSH1->currentRow();
  if (fila < 0) return LbDjCopiar->clear();
  // A row with period P and sequence 2 shows as "P- 2".
  LbDjCopiar->setText(Celda(MSH1, fila, 0) + "- " + Celda(MSH1, fila, 1));
}

void FrmCopiarDJ::Aceptar_Click() {
  const int fila = MSH1->currentRow();
  // With no row selected, Aceptar does nothing.
  if (fila < 0) return;
  PedidoCopia p;
  p.cuit = ctx_.cCuit;
  p.periodoFuente = Celda(MSH1, fila, 0);
  p.secuenciaFuente = Celda(MSH1, fila, 1).toInt();
  p.periodoDestino = ctx_.cPeriodo;
  p.secuenciaDestino = quint8(ctx_.nSecuencia);
  ui::BarraProgreso avance(Pbar);
  ResultadoCopia r;
  try {
    // The wait cursor is restored on both paths. After a failure the bar is reset to 0 before the
    // message is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    r = CopiarNomina(svr_, *calc_, p, &avance);
    QApplication::restoreOverrideCursor();
  } catch (const db::DbError &e) {
    QApplication::restoreOverrideCursor();
    avance.Valor(0);
    ui::MsgBox(e.Description, ui::vbExclamation);
    return;
  }
  // When the source declaration has no employees, Aceptar stays enabled so another declaration can
  // be chosen.
  if (r.fuenteVacia) {
    ui::MsgBox(QString::fromUtf8(kMsgFuenteVacia), ui::vbInformation);
    return;
  }
  ui::MsgBox(QString::fromUtf8(kMsgProcesoFinalizado), ui::vbInformation);
  // After a successful copy, Aceptar stays disabled for the rest of the dialog's life.
  Aceptar->setEnabled(false);
}

void FrmCopiarDJ::Cancelar_Click() {
  // The window is hidden and pending events are processed before reject() ends the modal loop.
  hide();
  QApplication::processEvents();
  reject();
}

void MostrarFrmCopiarDJ(SvrDatos &svr, QWidget *owner, const ContextoDJ &ctx,
                        const std::function<void()> &alCerrar) {
  auto f = std::make_unique<FrmCopiarDJ>(svr, ctx, owner);
  f->Cargar();
  ui::EjecutarModal(f.get());
  // The dialog is destroyed before alCerrar runs, so the callback runs after it is gone.
  f.reset();
  if (alCerrar) alCerrar();
}
