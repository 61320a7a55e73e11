/*
 * Implements the record finder window. Form_Load runs the first search and sizes the grid. Buscar
 * clones the caller's Origen into lista_, filters it by the search text and sorts by the search
 * column; the match is a prefix match, or a substring match when "Filtrar Contenido" is ticked.
 * Llenar then copies lista_ into the table as text. While "Incremental" is ticked, each key
 * release in the search box runs Buscar again, and Enter accepts the current row; otherwise Enter
 * runs the search. Keys typed in the grid are forwarded to the search box. Aceptar_Click stores
 * the current row's first-column text in TagGrilla with Tag "OK", and every reject sets Tag to
 * "NO".
 */
#include "frmVisualite.h"

#include "platform/ui/Ventanas.h"
#include "platform/valores/Fechas.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// The search box takes upper-case letters and refuses a few characters.
class ValidadorClave : public QValidator {
 public:
  using QValidator::QValidator;
  // The input is never refused, only cleaned: refused characters are removed and the rest are
  // upper-cased. The cursor moves to the count of kept characters that stood before it. For
  // example, "a'b" with the cursor at 3 becomes "AB" with the cursor at 2.
  State validate(QString &texto, int &cursor) const override {
    const QString rechazados = QString::fromLatin1(frmVisualite::kRechazados);
    QString limpio;
    int antes = 0;
    for (int i = 0; i < texto.size(); ++i) {
      if (rechazados.contains(texto[i])) continue;
      limpio += texto[i].toUpper();
      if (i < cursor) ++antes;
    }
    texto = limpio;
    cursor = antes;
    return Acceptable;
  }
};

QString TextoCelda(const QVariant &v) {
  // An empty value shows as an empty cell.
  if (db::SinValor(v)) return QString();
  switch (v.metaType().id()) {
    // Dates and date-times both show as day, month and year only.
    case QMetaType::QDate: return fechas::EscribirDiaMesAnio(v.toDate());
    case QMetaType::QDateTime: return fechas::EscribirDiaMesAnio(v.toDateTime());
    case QMetaType::Bool: return v.toBool() ? "Verdadero" : "Falso";
    default: return v.toString();
  }
}

// Decides which grid keys belong to the search box. Return, Enter and Backspace always do, even
// with modifiers. Ctrl and Alt combinations never do. Otherwise the key counts only if it yields
// exactly one printable character, so arrows, Tab and Esc stay with the grid.
bool EsTeclaDeBusqueda(const QKeyEvent *k) {
  if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Backspace)
    return true;
  if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  return k->text().size() == 1 && k->text()[0].isPrint();
}

}  // namespace

frmVisualite::frmVisualite(QWidget *owner) : QDialog(owner) {
  setObjectName("frmVisualite");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  Grd = new QTableWidget(this);
  Grd->setObjectName("Grd");
  // The grid is read-only and selects one whole row at a time.
  Grd->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grd->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grd->setSelectionMode(QAbstractItemView::SingleSelection);
  Grd->verticalHeader()->setVisible(false);
  Grd->verticalHeader()->setDefaultSectionSize(20);
  // A description column is wider than the list: its title at its start
  // stays in sight.
  Grd->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Grd->setMinimumSize(560, 300);

  Frame1 = new QGroupBox(this);
  Frame1->setObjectName("Frame1");
  Label1 = new QLabel("Clave :", Frame1);
  Label1->setObjectName("Label1");
  txtClave = new QLineEdit(Frame1);
  txtClave->setObjectName("txtClave");
  // The search text is capped at 40 characters.
  txtClave->setMaxLength(40);
  txtClave->setToolTip(
      "Aquí debe ingresar la clave. El visualizador la ira buscando caracter por caracter.");
  // The validator is parented to the box, which deletes it.
  txtClave->setValidator(new ValidadorClave(txtClave));
  auto *l1 = new QHBoxLayout(Frame1);
  l1->addWidget(Label1);
  l1->addWidget(txtClave, 1);

  Frame2 = new QGroupBox(this);
  Frame2->setObjectName("Frame2");
  chkCar = new QCheckBox("Incremental", Frame2);
  chkCar->setObjectName("chkCar");
  // This is only the starting state; Form_Load sets it from Incremental and Filtrar.
  chkCar->setChecked(true);
  ChkFiltro = new QCheckBox("&Filtrar Contenido", Frame2);
  ChkFiltro->setObjectName("ChkFiltro");
  Aceptar = new QPushButton("&Aceptar", Frame2);
  Aceptar->setObjectName("Aceptar");
  Cancelar = new QPushButton("&Cancelar", Frame2);
  Cancelar->setObjectName("Cancelar");
  // Neither button is an auto-default, so Enter does not press them through the dialog's
  // default-button handling; keyPressEvent presses them only when they hold the focus.
  for (QPushButton *b : {Aceptar, Cancelar}) b->setAutoDefault(false);
  auto *l2 = new QHBoxLayout(Frame2);
  l2->addWidget(chkCar);
  l2->addWidget(ChkFiltro);
  l2->addStretch(1);
  l2->addWidget(Aceptar);
  l2->addWidget(Cancelar);

  auto *l = new QVBoxLayout(this);
  l->addWidget(Grd, 1);
  l->addWidget(Frame1);
  l->addWidget(Frame2);

  setTabOrder(txtClave, Grd);
  setTabOrder(Grd, chkCar);
  setTabOrder(chkCar, ChkFiltro);
  setTabOrder(ChkFiltro, Aceptar);
  setTabOrder(Aceptar, Cancelar);

  connect(Aceptar, &QPushButton::clicked, this, &frmVisualite::Aceptar_Click);
  connect(Cancelar, &QPushButton::clicked, this, &frmVisualite::Cancelar_Click);
  connect(ChkFiltro, &QCheckBox::clicked, this, &frmVisualite::ChkFiltro_Click);
  // A double-click first makes the clicked row current, so that row is the one accepted.
  connect(Grd, &QTableWidget::cellDoubleClicked, this, [this] { Aceptar_Click(); });
  // Both filters are needed: the search box's keys drive the search, and the grid's keys are
  // forwarded to the search box.
  txtClave->installEventFilter(this);
  Grd->installEventFilter(this);
}

void frmVisualite::Form_Load() {
  // The wait cursor is restored at the end; there is no early return in between.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The search box is still empty here, so the first list holds every row of Origen, sorted.
  Buscar();
  ChkFiltro->setChecked(Filtrar);
  // Opening with the filter box ticked does what ticking it does: the
  // incremental search is off and cannot be switched on.
  chkCar->setChecked(Incremental && !Filtrar);
  chkCar->setEnabled(!Filtrar);
  setWindowTitle("Buscando " + Titulo);
  if (lista_.State() == db::adStateOpen) {
    // A column of no given size (an expression) is taken as ten characters.
    auto largo = [this](int i) {
      const int n = lista_.FieldDef(i).DefinedSize;
      return n > 0 ? n : 10;
    };
    if (lista_.FieldCount() > 0) Grd->setColumnWidth(0, Pixeles(125 * largo(0) + 50));
    if (lista_.FieldCount() > 1) Grd->setColumnWidth(1, Pixeles(125 * largo(1)));
  }
  adjustSize();
  // The window is frozen at its computed size.
  setFixedSize(sizeHint());
  txtClave->setFocus();
  QApplication::restoreOverrideCursor();
}

void frmVisualite::Buscar() {
  // The previous list is released first. When Origen is not open, Llenar empties the grid.
  lista_ = db::Recordset();
  if (Origen.State() != db::adStateOpen) {
    Llenar();
    return;
  }
  // A fresh copy of the caller's rows: a second cursor over them, with its
  // own filter and order; the caller's recordset is not moved.
  lista_ = Origen.Clone();
  const QString texto = txtClave->text();
  // A search column that is not found gives -1: the rows are then neither filtered nor sorted.
  const int campo = lista_.FieldIndex(ClavedeBusqueda);
  if (!texto.isEmpty() && campo >= 0) {
    // The filter box is read at each search, so ticking it takes effect at the next search.
    const bool contiene = ChkFiltro->isChecked();
    lista_.SetFilter([campo, texto, contiene](const db::Recordset &r) {
      const QVariant v = r.Value(campo);
      // A Null value never matches a non-empty text.
      if (db::SinValor(v)) return false;
      const QString s = v.toString();
      // "AB" matches "ABC" either way, but "XAB" only when the filter box is ticked. The
      // comparison ignores case.
      return contiene ? s.contains(texto, Qt::CaseInsensitive)
                      : s.startsWith(texto, Qt::CaseInsensitive);
    });
  }
  // The sort applies even with no text typed, so the list is always in search-column order.
  if (campo >= 0) lista_.SetSort("[" + lista_.FieldDef(campo).Name + "]");
  Llenar();
}

void frmVisualite::Llenar() {
  // clear() removes the items and the header labels, which are set again below.
  Grd->clear();
  if (lista_.State() != db::adStateOpen) {
    Grd->setRowCount(0);
    Grd->setColumnCount(0);
    return;
  }
  const int columnas = lista_.FieldCount();
  QStringList titulos;
  for (int c = 0; c < columnas; ++c) titulos << lista_.FieldDef(c).Name;
  Grd->setColumnCount(columnas);
  Grd->setHorizontalHeaderLabels(titulos);
  // The count is that of the filtered rows.
  const long filas = lista_.RecordCount();
  Grd->setRowCount(int(filas));
  // The cursor is rewound before reading; the loop reads one row per pass, column by column.
  if (filas > 0) lista_.MoveFirst();
  for (int f = 0; f < filas; ++f) {
    for (int c = 0; c < columnas; ++c)
      Grd->setItem(f, c, new QTableWidgetItem(TextoCelda(lista_.Value(c))));
    lista_.MoveNext();
  }
  if (filas > 0) {
    // The first row starts current, so Enter or "Aceptar" has a row to take.
    Grd->setCurrentCell(0, 0);
    Grd->selectRow(0);
  }
}

void frmVisualite::Aceptar_Click() {
  // With an empty list nothing happens and the window stays open.
  if (Grd->rowCount() == 0) return;
  int fila = Grd->currentRow();
  // No current row is taken to mean the first row.
  if (fila < 0) fila = 0;
  const QTableWidgetItem *item = Grd->item(fila, 0);
  // A missing cell gives an empty key.
  TagGrilla = item ? item->text() : QString();
  lista_ = db::Recordset();
  // Tag is set before accept(), so the caller reads it once the modal call returns.
  Tag = "OK";
  accept();
}

void frmVisualite::Cancelar_Click() { reject(); }

void frmVisualite::reject() {
  // The Esc key, the close button and "Cancelar" all pass through here.
  Tag = "NO";
  QDialog::reject();
}

void frmVisualite::ChkFiltro_Click() {
  // The incremental box turns over by its own state.
  const bool incremental = !chkCar->isChecked();
  chkCar->setChecked(incremental);
  chkCar->setEnabled(incremental);
  // With incremental search off, the focus goes back to the search box, where Enter runs the
  // search.
  if (!incremental) txtClave->setFocus();
}

void frmVisualite::keyPressEvent(QKeyEvent *e) {
  // Enter on a button that has the focus presses it, as on the program's
  // other windows (the buttons are no dialog defaults: Enter in the search
  // box has its own meaning).
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
      e->modifiers() == Qt::NoModifier) {
    // Only an enabled button of this window holding the focus is pressed.
    if (auto *b = qobject_cast<QPushButton *>(QApplication::focusWidget());
        b && b->window() == this && b->isEnabled()) {
      e->accept();
      b->click();
      return;
    }
  }
  // Other keys get the dialog's handling, where Esc leads to reject().
  QDialog::keyPressEvent(e);
}

bool frmVisualite::eventFilter(QObject *obj, QEvent *ev) {
  if (obj == txtClave) {
    if (ev->type() == QEvent::KeyPress) {
      auto *k = static_cast<QKeyEvent *>(ev);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // In incremental mode the list already matches the text, so Enter accepts. Otherwise Enter
        // runs the search.
        if (chkCar->isChecked()) Aceptar_Click();
        else Buscar();
        // Consuming Enter keeps the dialog from handling it too.
        return true;
      }
      // Up moves the focus into the grid on the current row. The key is consumed, so the row does
      // not move up as well.
      if (k->key() == Qt::Key_Up) {
        const int fila = Grd->currentRow();
        if (fila >= 0 && fila < Grd->rowCount()) {
          Grd->setFocus();
          Grd->setCurrentCell(fila, 0);
          Grd->selectRow(fila);
        }
        return true;
      }
    } else if (ev->type() == QEvent::KeyRelease) {
      // Each key release runs the search again. The visibility check keeps searches from running
      // before the window is shown.
      if (chkCar->isChecked() && isVisible()) Buscar();
    }
    // Other events still reach the box, so typing edits it.
    return false;
  }
  if (obj == Grd && (ev->type() == QEvent::KeyPress || ev->type() == QEvent::KeyRelease)) {
    // A character typed in the list goes to the search box, as if typed there.
    auto *k = static_cast<QKeyEvent *>(ev);
    // Arrow and paging keys stay with the grid for moving through rows.
    if (!EsTeclaDeBusqueda(k)) return false;
    // The focus moves only on the press; the matching release then follows it to the box.
    if (ev->type() == QEvent::KeyPress) txtClave->setFocus();
    // A copy is sent because the original is consumed by returning true.
    QKeyEvent copia(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(),
                    ushort(k->count()));
    // The copy also passes through this filter as a search-box event, so Enter from the grid
    // accepts or searches, and its release searches again.
    QApplication::sendEvent(txtClave, &copia);
    return true;
  }
  return QDialog::eventFilter(obj, ev);
}
