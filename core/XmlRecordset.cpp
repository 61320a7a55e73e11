#include "XmlRecordset.h"

#include "platform/db/Ado.h"

#include <pugixml.hpp>

#include <vector>

namespace servicioweb {
namespace {

constexpr int kAnchoCampo = 255;

QString NombreLocal(const pugi::xml_node &n) {
  const QString nombre = QString::fromUtf8(n.name());
  const qsizetype dos = nombre.lastIndexOf(':');
  return dos < 0 ? nombre : nombre.mid(dos + 1);
}

// The elements named Table, in document order (the tree is walked without
// recursion, so a deep document cannot exhaust the stack).
struct Tablas : pugi::xml_tree_walker {
  std::vector<pugi::xml_node> nodos;
  bool for_each(pugi::xml_node &n) override {
    if (n.type() == pugi::node_element && NombreLocal(n) == QLatin1String("Table")) nodos.push_back(n);
    return true;
  }
};

// The text of an element: all its text and CDATA, descendants included.
struct Texto : pugi::xml_tree_walker {
  QByteArray valor;
  bool for_each(pugi::xml_node &n) override {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) valor.append(n.value());
    return true;
  }
};

QString TextoDe(pugi::xml_node n) {
  Texto t;
  n.traverse(t);
  return QString::fromUtf8(t.valor);
}

std::vector<pugi::xml_node> Hijos(const pugi::xml_node &n) {
  std::vector<pugi::xml_node> hijos;
  for (pugi::xml_node h = n.first_child(); h; h = h.next_sibling())
    if (h.type() == pugi::node_element) hijos.push_back(h);
  return hijos;
}

}  // namespace

db::Recordset XmlARecordset(const QString &texto) {
  db::Recordset rs;
  pugi::xml_document doc;
  const QByteArray utf8 = texto.toUtf8();
  Tablas tablas;
  if (doc.load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default, pugi::encoding_utf8))
    doc.traverse(tablas);
  if (tablas.nodos.empty()) {
    rs.Open();
    return rs;
  }
  const std::vector<pugi::xml_node> campos = Hijos(tablas.nodos.front());
  for (const pugi::xml_node &c : campos) rs.AppendField(NombreLocal(c), db::adVarWChar, kAnchoCampo);
  rs.Open();
  for (const pugi::xml_node &fila : tablas.nodos) {
    rs.AddNew();
    const std::vector<pugi::xml_node> hijos = Hijos(fila);
    for (size_t i = 0; i < hijos.size() && i < campos.size(); ++i) rs.SetValue(int(i), TextoDe(hijos[i]));
    rs.Update();
  }
  if (rs.RecordCount() > 0) rs.MoveFirst();
  return rs;
}

}  // namespace servicioweb
