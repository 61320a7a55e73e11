// The data control of a record form (ControlDatos.h).
#include "ControlDatos.h"

#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/valores/Marca.h"
#include "platform/valores/TextoDeValor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

using namespace db;
using valores::TextoDeValor;

namespace {

constexpr const char *kDataField = "DataField";

}  // namespace

// ---------------------------------------------------------------------------
// Binding

void ControlDatos::Enlazar(QWidget *control, const QString &campo) {
  // A control bound with an empty column still joins the order. Valor then gives it Null, and
  // Guardar skips it.
  if (!campo.isEmpty()) control->setProperty(kDataField, campo);
  controles_.append(control);
}

void ControlDatos::EnlazarEtiqueta(QLabel *etiqueta, const QString &campo) {
  if (!campo.isEmpty()) etiqueta->setProperty(kDataField, campo);
  etiquetas_.append(etiqueta);
}

// Only widgets already bound are kept, each once. For example, bound A,B,C with orden C,X,C gives
// C,A,B.
void ControlDatos::Ordenar(const QList<QWidget *> &orden) {
  QList<QWidget *> nuevo;
  for (QWidget *w : orden)
    if (controles_.contains(w) && !nuevo.contains(w)) nuevo.append(w);
  // Controls the order leaves out keep their place after it.
  for (QWidget *w : std::as_const(controles_))
    if (!nuevo.contains(w)) nuevo.append(w);
  controles_ = nuevo;
}

QString ControlDatos::Campo(const QWidget *w) { return w->property(kDataField).toString(); }

// ---------------------------------------------------------------------------
// The rows

void ControlDatos::Abrir(Recordset lista) {
  lista_ = std::move(lista);
  // A freshly opened list shows its first record at once; an empty or closed list is left as it
  // comes.
  if (lista_.State() == adStateOpen && lista_.RecordCount() > 0) lista_.MoveFirst();
}

bool ControlDatos::Abierta() const { return lista_.State() == adStateOpen; }

// Bof and Eof cover both an empty list and the position after a failed Find.
bool ControlDatos::HayFila() const { return Abierta() && !lista_.Bof() && !lista_.Eof(); }

QVariant ControlDatos::Valor(const QString &campo) const {
  // A control bound to a column this list lacks shows empty instead of reading it.
  if (!HayFila() || campo.isEmpty() || lista_.FieldIndex(campo) < 0) return Null();
  return lista_.Value(campo);
}

// ---------------------------------------------------------------------------
// Showing and storing

void ControlDatos::Mostrar() {
  // The states are rebuilt on every show, so Guardar compares against the row last shown.
  mostrados_.clear();
  for (QWidget *w : std::as_const(controles_)) {
    const QVariant v = Valor(Campo(w));
    if (auto *t = qobject_cast<DrakmorText *>(w)) t->setText(TextoDeValor(v));
    else if (auto *d = qobject_cast<DrakmorFecha *>(w)) d->setValor(v);
    else if (auto *c = qobject_cast<QCheckBox *>(w)) c->setChecked(valores::Marcado(v));
    else if (auto *c = qobject_cast<QComboBox *>(w)) c->setCurrentIndex(SinValor(v) ? 0 : v.toInt());
    // The state is recorded after the value is set, so it holds what the control actually
    // displays.
    mostrados_.insert(w, Estado(w));
  }
  for (QLabel *l : std::as_const(etiquetas_)) l->setText(TextoDeValor(Valor(Campo(l))));
}

QVariant ControlDatos::Estado(const QWidget *w) {
  if (auto *c = qobject_cast<const QCheckBox *>(w)) return c->isChecked();
  if (auto *c = qobject_cast<const QComboBox *>(w)) return c->currentIndex();
  if (auto *l = qobject_cast<const QLineEdit *>(w)) return l->text();
  // Any other widget yields an invalid QVariant, which compares equal to itself, so such a control
  // never counts as changed once shown.
  return {};
}

void ControlDatos::Guardar(bool todos) {
  QSet<QString> cambiadas;
  if (!todos) {
    for (QWidget *w : std::as_const(controles_)) {
      const auto it = mostrados_.constFind(w);
      // A control never shown counts as changed. A change marks its whole column, so every control
      // on that column writes it.
      if (it == mostrados_.constEnd() || *it != Estado(w)) cambiadas.insert(Campo(w));
    }
  }
  for (QWidget *w : std::as_const(controles_)) {
    const QString campo = Campo(w);
    if (campo.isEmpty() || lista_.FieldIndex(campo) < 0) continue;
    if (!todos && !cambiadas.contains(campo)) continue;
    // An empty text stores Null, otherwise the value TextCargaBase gives. A check box stores 1 or
    // 0, and a list stores its item index.
    if (auto *t = qobject_cast<DrakmorText *>(w))
      lista_.SetValue(campo, t->Text().isEmpty() ? Null() : QVariant(t->TextCargaBase()));
    else if (auto *d = qobject_cast<DrakmorFecha *>(w))
      lista_.SetValue(campo, d->Text());
    else if (auto *c = qobject_cast<QCheckBox *>(w))
      lista_.SetValue(campo, c->isChecked() ? 1 : 0);
    else if (auto *c = qobject_cast<QComboBox *>(w))
      lista_.SetValue(campo, c->currentIndex());
  }
}

// ---------------------------------------------------------------------------
// Moves

bool ControlDatos::Primero() {
  if (!Abierta() || lista_.RecordCount() == 0) return false;
  lista_.MoveFirst();
  return true;
}

bool ControlDatos::Anterior() {
  if (!Abierta() || lista_.RecordCount() == 0) return false;
  lista_.MovePrevious();
  // Stepping back from the first row lands on Bof; moving to the first row again keeps a row
  // current.
  if (lista_.Bof()) lista_.MoveFirst();
  return true;
}

bool ControlDatos::Siguiente() {
  if (!Abierta() || lista_.RecordCount() == 0) return false;
  lista_.MoveNext();
  if (lista_.Eof()) lista_.MoveLast();
  return true;
}

bool ControlDatos::Ultimo() {
  if (!Abierta() || lista_.RecordCount() == 0) return false;
  lista_.MoveLast();
  return true;
}

long ControlDatos::Posicion() const { return HayFila() ? lista_.AbsolutePosition() : -1; }

void ControlDatos::IrAPosicion(long posicion) {
  if (!Abierta()) return;
  const long n = lista_.RecordCount();
  // A position out of range, such as 0 or 7 in a list of 5, falls back to the first row. An empty
  // list stays as it is.
  if (posicion >= 1 && posicion <= n) lista_.SetAbsolutePosition(posicion);
  else if (n > 0) lista_.MoveFirst();
}

bool ControlDatos::Buscar(const QString &campo, const QVariant &valor) {
  if (!Abierta() || lista_.RecordCount() == 0) return false;
  lista_.MoveFirst();
  return lista_.Find(Condicion{campo, "=", valor});
}

// ---------------------------------------------------------------------------
// Changes

void ControlDatos::Agregar() { lista_.AddNew(); }

void ControlDatos::Descartar() { lista_.CancelBatch(); }

bool ControlDatos::Borrar(const std::function<void()> &escribir) {
  // The bookmark is taken before the deletion so that a failed write can restore the deleted row.
  // -1 means there was no row.
  const qint64 marca = HayFila() ? lista_.Bookmark() : -1;
  if (HayFila()) lista_.Delete();
  try {
    // The write runs even with no row to delete, so pending edits are still written.
    escribir();
  } catch (...) {
    lista_.CancelBatch();
    if (marca >= 0) lista_.SetBookmark(marca);
    throw;
  }
  if (lista_.RecordCount() == 0) return false;
  lista_.MoveLast();
  return true;
}
