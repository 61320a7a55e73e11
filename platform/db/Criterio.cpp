// Reading the textual form of filter and find criteria.
#include "RecordsetInterno.h"
#include "platform/valores/Numeros.h"

#include <QDate>

namespace db {

namespace {

// Reads a criterion by walking t_ with the cursor i_. The criterion is made of groups joined by
// OR, and each group is conditions joined by AND, so AND binds tighter. Any malformed part throws
// DbError through Error().
class Lector {
 public:
  explicit Lector(const QString &t) : t_(t) {}

  // Text left after the last group is refused. "A=1 B=2" reads A=1, finds no OR, and then fails on
  // "B=2".
  Criterio Leer() {
    Criterio c;
    c.Grupos.append(LeerGrupo());
    while (Palabra("OR")) c.Grupos.append(LeerGrupo());
    Blancos();
    if (i_ < t_.size()) Error();
    return c;
  }

 private:
  QList<Condicion> LeerGrupo() {
    Blancos();
    bool parentesis = false;
    // Parentheses may only wrap a whole AND group, one level deep. "((A=1))" fails, because the
    // inner '(' leaves the field name empty.
    if (Ver('(')) {
      ++i_;
      parentesis = true;
    }
    QList<Condicion> g;
    g.append(LeerCondicion());
    while (Palabra("AND")) g.append(LeerCondicion());
    if (parentesis) {
      Blancos();
      if (!Ver(')')) Error();
      ++i_;
    }
    return g;
  }

  Condicion LeerCondicion() {
    Blancos();
    Condicion c;
    // A bracketed name may hold spaces or any character but ']'. A bare name stops at the first
    // character that is not a letter, digit, '_' or '.'.
    if (Ver('[')) {
      const int fin = t_.indexOf(']', i_);
      if (fin < 0) Error();
      c.Campo = t_.mid(i_ + 1, fin - i_ - 1);
      i_ = fin + 1;
    } else {
      const int ini = i_;
      while (i_ < t_.size() && (t_[i_].isLetterOrNumber() || t_[i_] == '_' || t_[i_] == '.')) ++i_;
      c.Campo = t_.mid(ini, i_ - ini);
    }
    if (c.Campo.isEmpty()) Error();
    Blancos();
    if (Palabra("LIKE")) {
      c.Operador = "LIKE";
    } else if (Palabra("IS")) {
      const bool no = Palabra("NOT");
      if (!Palabra("NULL")) Error();
      c.Operador = no ? "<>" : "=";
      c.Valor = Null();
      return c;
    } else {
      // Two-character operators come first in this list. Otherwise "<=5" would match "<" and then
      // fail reading "=5" as the value.
      static const char *ops[] = {"<>", "<=", ">=", "=", "<", ">"};
      bool hallado = false;
      for (const char *op : ops) {
        if (t_.mid(i_).startsWith(QLatin1String(op))) {
          c.Operador = QString::fromLatin1(op);
          i_ += int(strlen(op));
          hallado = true;
          break;
        }
      }
      if (!hallado) Error();
    }
    c.Valor = LeerValor();
    return c;
  }

  QVariant LeerValor() {
    Blancos();
    if (i_ >= t_.size()) Error();
    const QChar q = t_[i_];
    if (q == '\'' || q == '"') {
      QString v;
      ++i_;
      for (;;) {
        if (i_ >= t_.size()) Error();
        // A doubled quote inside a string stands for one quote: 'O''Brien' reads as O'Brien.
        if (t_[i_] == q) {
          if (i_ + 1 < t_.size() && t_[i_ + 1] == q) {
            v += q;
            i_ += 2;
            continue;
          }
          ++i_;
          break;
        }
        v += t_[i_++];
      }
      return v;
    }
    if (q == '#') {
      const int fin = t_.indexOf('#', i_ + 1);
      if (fin < 0) Error();
      const QString s = t_.mid(i_ + 1, fin - i_ - 1).trimmed();
      i_ = fin + 1;
      // Dates between '#' are month/day/year, or ISO.
      QDate d = QDate::fromString(s, "M/d/yyyy");
      if (!d.isValid()) d = QDate::fromString(s, Qt::ISODate);
      if (!d.isValid()) Error();
      return d;
    }
    if (Palabra("NULL")) return Null();
    if (Palabra("TRUE")) return true;
    if (Palabra("FALSE")) return false;
    // A number is an optional sign followed by digits and periods, with no exponent. "12" gives
    // qint64 12, while "12.0" gives double 12.0 because it has a period. In "1e5", the "e5" is
    // left over and Leer fails on it.
    const int ini = i_;
    if (i_ < t_.size() && (t_[i_] == '-' || t_[i_] == '+')) ++i_;
    while (i_ < t_.size() && (t_[i_].isDigit() || t_[i_] == '.')) ++i_;
    double d = 0;
    if (!numeros::LeerNumeroPunto(QStringView(t_).mid(ini, i_ - ini), &d)) Error();
    if (d == double(qint64(d)) && !t_.mid(ini, i_ - ini).contains('.')) return qint64(d);
    return d;
  }

  // A keyword matches without regard to letter case, but only as a whole word: "ORDEN" is not
  // taken as OR. Blanks before the word are skipped even when it does not match.
  bool Palabra(const char *p) {
    Blancos();
    const QLatin1String w(p);
    if (t_.mid(i_, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
    const int fin = i_ + int(w.size());
    if (fin < t_.size() && (t_[fin].isLetterOrNumber() || t_[fin] == '_')) return false;
    i_ = fin;
    return true;
  }
  bool Ver(QChar c) const { return i_ < t_.size() && t_[i_] == c; }
  void Blancos() {
    while (i_ < t_.size() && t_[i_].isSpace()) ++i_;
  }
  // The message quotes the whole criterion, not the place where reading stopped.
  [[noreturn]] void Error() const {
    throw DbError("El criterio no es válido: " + t_);
  }

  QString t_;
  int i_ = 0;
};

}  // namespace

Criterio Criterio::Parse(const QString &texto) { return Lector(texto).Leer(); }

}  // namespace db
