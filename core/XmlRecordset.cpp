#include "XmlRecordset.h"

#include "platform/db/Ado.h"

#include <pugixml.hpp>

#include <vector>

namespace servicioweb {
namespace {

constexpr int kAnchoCampo = 255;
// The most values (rows by fields) a data set may hold: the rate table has a
// few thousand; missing values take room too.
constexpr qsizetype kMaxValores = 1000000;

QString NombreLocal(const pugi::xml_node &n) {
  const QString nombre = QString::fromUtf8(n.name());
  const qsizetype dos = nombre.lastIndexOf(':');
  return dos < 0 ? nombre : nombre.mid(dos + 1);
}

// The elements named Table, in document order (the tree is walked without
// recursion, so a deep document cannot exhaust the stack). A Table inside
// another is no data set: the walk stops and says so.
struct Tablas : pugi::xml_tree_walker {
  std::vector<pugi::xml_node> nodos;
  bool anidada = false;
  int dentro = -1;  // depth of the Table being walked through, -1 outside
  bool for_each(pugi::xml_node &n) override {
    if (dentro >= 0 && depth() <= dentro) dentro = -1;
    if (n.type() != pugi::node_element || NombreLocal(n) != QLatin1String("Table")) return true;
    if (dentro >= 0) {
      anidada = true;
      return false;
    }
    dentro = depth();
    nodos.push_back(n);
    return true;
  }
};

// The text of an element: all its text and CDATA, descendants included,
// gathered only until it is known to be wider than a field.
struct TextoNodo : pugi::xml_tree_walker {
  QByteArray valor;
  bool for_each(pugi::xml_node &n) override {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) valor.append(n.value());
    return valor.size() <= 4 * kAnchoCampo;  // four bytes at most per character
  }
};

// The text of a value, or false when it is wider than its field.
bool TextoDe(pugi::xml_node n, QString *texto) {
  TextoNodo t;
  n.traverse(t);
  *texto = QString::fromUtf8(t.valor);
  return texto->size() <= kAnchoCampo;
}

std::vector<pugi::xml_node> Hijos(const pugi::xml_node &n) {
  std::vector<pugi::xml_node> hijos;
  for (pugi::xml_node h = n.first_child(); h; h = h.next_sibling())
    if (h.type() == pugi::node_element) hijos.push_back(h);
  return hijos;
}

}  // namespace

db::Recordset XmlARecordset(const QString &texto) {
  auto vacio = [] {
    db::Recordset rs;
    rs.Open();
    return rs;
  };
  pugi::xml_document doc;
  const QByteArray utf8 = texto.toUtf8();
  Tablas tablas;
  if (doc.load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default, pugi::encoding_utf8))
    doc.traverse(tablas);
  if (tablas.nodos.empty() || tablas.anidada) return vacio();
  const std::vector<pugi::xml_node> campos = Hijos(tablas.nodos.front());
  if (qsizetype(campos.size()) > kMaxValores / qsizetype(tablas.nodos.size())) return vacio();
  // The values first: a value wider than its field makes the answer none.
  std::vector<std::vector<QString>> filas;
  filas.reserve(tablas.nodos.size());
  for (const pugi::xml_node &fila : tablas.nodos) {
    std::vector<QString> valores;
    const std::vector<pugi::xml_node> hijos = Hijos(fila);
    for (size_t i = 0; i < hijos.size() && i < campos.size(); ++i) {
      valores.emplace_back();
      if (!TextoDe(hijos[i], &valores.back())) return vacio();
    }
    filas.push_back(std::move(valores));
  }
  db::Recordset rs;
  for (const pugi::xml_node &c : campos) rs.AppendField(NombreLocal(c), db::adVarWChar, kAnchoCampo);
  rs.Open();
  for (const std::vector<QString> &valores : filas) {
    rs.AddNew();
    for (size_t i = 0; i < valores.size(); ++i) rs.SetValue(int(i), valores[i]);
    rs.Update();
  }
  if (rs.RecordCount() > 0) rs.MoveFirst();
  return rs;
}

}  // namespace servicioweb
