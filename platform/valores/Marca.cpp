/*
 * Decides whether any value counts as a set flag by switching on its type id. Null types are
 * unset, booleans are read as they are, numbers are set when nonzero, and texts are set by their
 * number or by two words.
 */
#include "Marca.h"
#include "Numeros.h"

#include <QString>
#include <QStringView>

namespace valores {

// Read from the value's own storage: the calculator asks this of every row.
bool Marcado(const QVariant &v) {
  switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
      return false;
    case QMetaType::Bool:
      return *static_cast<const bool *>(v.constData());
    case QMetaType::Double:
      return *static_cast<const double *>(v.constData()) != 0;
    case QMetaType::QString: {
      // A text is first tried as a number, so " 0 " is unset and "2" is set; only a text that is
      // no number is matched against the words.
      const QStringView t = QStringView(*static_cast<const QString *>(v.constData())).trimmed();
      double d = 0;
      if (numeros::LeerNumeroPunto(t, &d)) return d != 0;
      return t.compare(u"true", Qt::CaseInsensitive) == 0 ||
             t.compare(u"verdadero", Qt::CaseInsensitive) == 0;
    }
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
      return v.toLongLong() != 0;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
      return v.toULongLong() != 0;
    default:
      // Any other type, such as a float, is judged by its double value.
      return v.toDouble() != 0;
  }
}

}  // namespace valores
