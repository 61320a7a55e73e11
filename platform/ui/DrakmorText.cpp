#include "DrakmorText.h"

#include "platform/valores/Numeros.h"

#include "Validacion.h"

#include <QKeyEvent>
#include <QValidator>
#include <algorithm>

// Applies the control's typing rules to every edit the user makes.
class ValidadorDrakmor : public QValidator {
 public:
  explicit ValidadorDrakmor(CampoDrakmor *campo) : QValidator(campo), campo_(campo) {}
  State validate(QString &texto, int &cursor) const override {
    if (campo_->cargando_) return Acceptable;
    return campo_->Normalizar(texto, cursor) ? Acceptable : Invalid;
  }

 private:
  CampoDrakmor *campo_;
};

CampoDrakmor::CampoDrakmor(QWidget *parent) : QLineEdit(parent) {
  ui::InstalarValidacion();
  setValidator(new ValidadorDrakmor(this));
  connect(this, &QLineEdit::textChanged, this, [this](const QString &t) { previo_ = t; });
}

bool CampoDrakmor::CausesValidation() const { return ui::CausaValidacion(this); }
void CampoDrakmor::setCausesValidation(bool v) { ui::CausaValidacion(this, v); }

void CampoDrakmor::setMascara(const QString &mascara) {
  if (mascara == mascara_) return;
  mascara_ = mascara;
  PonerTexto(QString());
}

int CampoDrakmor::LargoMaximo() const {
  if (!mascara_.isEmpty()) return int(mascara_.size());
  return largo_;
}

void CampoDrakmor::PonerTexto(const QString &texto) {
  cargando_ = true;
  QLineEdit::setText(texto);
  cargando_ = false;
}

bool CampoDrakmor::Admite(QChar c) const {
  if (decimales_ > 0) return c.isDigit() || c == ',' || c == '.' || c == '-';
  switch (tipo_) {
    case SoloNumeros: return c.isDigit();
    case SoloLetras: return c.isLetter() || c == ' ';
    default: return c.isPrint();
  }
}

bool CampoDrakmor::Normalizar(QString &texto, int &cursor) const {
  if (conversion_ == Mayusculas) texto = texto.toUpper();
  else if (conversion_ == Minusculas) texto = texto.toLower();

  const bool conMascara = !mascara_.isEmpty();
  auto esLiteral = [this](QChar c) { return c != 'X' && mascara_.contains(c); };

  // The characters the user typed, without the mask's own ones and without
  // those the class refuses; `antes` counts those before the cursor.
  QString datos;
  int antes = 0;
  for (int i = 0; i < texto.size(); ++i) {
    const QChar c = texto[i];
    if (conMascara && esLiteral(c)) continue;
    if (!Admite(c)) continue;
    datos += c;
    if (i < cursor) ++antes;
  }

  if (decimales_ > 0) {
    // One decimal comma, a minus sign only in front, at most `decimales_`
    // digits after the comma.
    QString limpio;
    int coma = -1;
    int antesLimpio = 0;
    for (int i = 0; i < datos.size(); ++i) {
      QChar c = datos[i];
      if (c == '-') {
        if (!limpio.isEmpty()) continue;
      } else if (c == ',' || c == '.') {
        if (coma >= 0) continue;
        c = ',';
        coma = int(limpio.size());
      } else if (coma >= 0 && limpio.size() - coma > decimales_) {
        return false;
      }
      limpio += c;
      if (i < antes) ++antesLimpio;
    }
    datos = limpio;
    antes = antesLimpio;
  }

  // Too long for the box: a paste (or a key typed in a full box) keeps what
  // fits of what it brought in, as typing would have stopped there; the
  // characters already in the box are never cut.
  auto recortar = [&](int limite) {
    if (datos.size() <= limite) return true;
    const int traidos = std::max(0, int(texto.size() - previo_.size()));
    const int quitar = std::min({int(datos.size()) - limite, traidos, antes});
    datos.remove(antes - quitar, quitar);
    antes -= quitar;
    // A text the program set longer than the limit may still be shortened.
    return datos.size() <= limite || texto.size() < previo_.size();
  };

  if (conMascara) {
    const int posiciones = int(mascara_.count('X'));
    if (!recortar(posiciones)) return false;
    QString salida;
    int k = 0;
    int nuevoCursor = 0;
    for (const QChar m : mascara_) {
      if (k >= datos.size()) break;
      if (m == 'X') {
        salida += datos[k++];
        if (k == antes) nuevoCursor = int(salida.size());
      } else {
        salida += m;
      }
    }
    texto = salida;
    cursor = antes == 0 ? 0 : nuevoCursor;
    return true;
  }
  const int max = LargoMaximo();
  if (max > 0 && !recortar(max)) return false;
  texto = datos;
  cursor = antes;
  return true;
}

qint16 CampoDrakmor::CodigoTecla(int tecla, const QString &texto) {
  switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: break;
  }
  if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z) return qint16(tecla);
  if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9) return qint16(tecla);
  if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F12) return qint16(112 + (tecla - Qt::Key_F1));
  if (texto.size() == 1 && texto[0].unicode() < 256 && texto[0].isPrint())
    return qint16(texto[0].toUpper().unicode());
  return 0;
}

void CampoDrakmor::keyPressEvent(QKeyEvent *e) {
  qint16 codigo = CodigoTecla(e->key(), e->text());
  if (codigo != 0) {
    int shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e->modifiers() & Qt::ControlModifier) shift |= 2;
    if (e->modifiers() & Qt::AltModifier) shift |= 4;
    Q_EMIT KeyDown(codigo, shift);
    if (codigo == 0) {
      e->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(e);
}

// ---------------------------------------------------------------------------

DrakmorText::DrakmorText(QWidget *parent) : CampoDrakmor(parent) {}

double DrakmorText::LeerNumero(const QString &texto) {
  // The box shows a decimal comma; the number is its leading numeric part.
  return numeros::Val(QString(texto).replace(',', '.'));
}

QString DrakmorText::Formatear(const QString &texto) const {
  if (decimales_ <= 0 || texto.trimmed().isEmpty()) return texto;
  double v = 0;
  if (!numeros::LeerNumero(texto, &v)) return texto;
  return numeros::Fijo(v, decimales_, ',');
}

void DrakmorText::setText(const QString &texto) {
  PonerTexto(Formatear(texto));
  cargado_ = texto;
  mostradoCargado_ = text();
}

QString DrakmorText::TextCargaBase() const {
  if (decimales_ <= 0) return text();
  if (text().trimmed().isEmpty()) return QString();
  if (text() == mostradoCargado_) {
    // Not edited since it was set: the value as it was given, with all its
    // decimals (an amount stored as 1234.567 shows 1234,57 and stays 1234.567).
    double v = 0;
    if (numeros::LeerNumero(cargado_, &v)) return cargado_.trimmed().replace(',', '.');
  }
  return numeros::Fijo(LeerNumero(text()), decimales_, '.');
}

void DrakmorText::focusOutEvent(QFocusEvent *e) {
  if (decimales_ > 0) {
    const QString f = Formatear(text());
    if (f != text()) PonerTexto(f);
  }
  CampoDrakmor::focusOutEvent(e);
}
