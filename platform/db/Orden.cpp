// Sorting a recordset's rows: the keys of each row are made once (a
// collation key for texts, a number for numbers and dates), then sorted.
#include "Intercalacion.h"
#include "RecordsetInterno.h"

#include <algorithm>
#include <optional>

namespace db {

namespace {

// The keys of one sort field for every row. A field whose values are not
// all of one kind (numbers, texts or dates, besides nulls) keeps no keys:
// its cells are compared as they are.
struct ClavesCampo {
  enum Clase { Numeros, Textos, Fechas, Mezcla } clase = Numeros;
  bool desc = false;
  bool ordinal = false;
  int campo = 0;
  std::vector<char> nulo;
  std::vector<double> numero;
  std::vector<std::optional<QCollatorSortKey>> espaniol;
  std::vector<QString> plegado;

  int Comparar(const std::vector<Fila *> &filas, quint32 a, quint32 b) const {
    if (clase == Mezcla) return CompararCeldas(filas[a]->v[campo], filas[b]->v[campo], ordinal);
    if (nulo[a] || nulo[b]) return nulo[a] == nulo[b] ? 0 : (nulo[a] ? -1 : 1);
    if (clase != Textos) return numero[a] < numero[b] ? -1 : (numero[a] > numero[b] ? 1 : 0);
    if (ordinal) return QStringView(plegado[a]).compare(QStringView(plegado[b]));
    return espaniol[a]->compare(*espaniol[b]);
  }
};

ClavesCampo::Clase ClaseDe(const std::vector<Fila *> &filas, int campo) {
  bool numeros = false, textos = false, fechas = false;
  for (const Fila *f : filas) {
    const Celda &c = f->v[campo];
    if (c.SinValor()) continue;
    if (c.EsNumero()) numeros = true;
    else if (c.EsTexto()) textos = true;
    else if (c.EsFecha()) fechas = true;
    else return ClavesCampo::Mezcla;
  }
  if (int(numeros) + int(textos) + int(fechas) > 1) return ClavesCampo::Mezcla;
  return textos ? ClavesCampo::Textos : (fechas ? ClavesCampo::Fechas : ClavesCampo::Numeros);
}

ClavesCampo Claves(const std::vector<Fila *> &filas, int campo, bool desc, bool ordinal) {
  ClavesCampo k;
  k.campo = campo;
  k.desc = desc;
  k.ordinal = ordinal;
  k.clase = ClaseDe(filas, campo);
  if (k.clase == ClavesCampo::Mezcla) return k;
  const size_t n = filas.size();
  k.nulo.resize(n);
  if (k.clase != ClavesCampo::Textos) k.numero.resize(n);
  else if (ordinal) k.plegado.resize(n);
  else k.espaniol.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Celda &c = filas[i]->v[campo];
    k.nulo[i] = c.SinValor();
    if (k.nulo[i]) continue;
    if (k.clase == ClavesCampo::Numeros) {
      k.numero[i] = c.numero();
    } else if (k.clase == ClavesCampo::Fechas) {
      k.numero[i] = double(c.tipo() == Celda::Fecha ? c.entero() * 86400000 : c.entero());
    } else {
      const TextoDeCelda t(c);
      if (ordinal) k.plegado[i] = t.vista().toString().toCaseFolded();
      else k.espaniol[i] = ClaveEspaniol(t.vista());
    }
  }
  return k;
}

}  // namespace

void Ordenar(std::vector<Fila *> &filas, const QList<QPair<int, bool>> &orden,
             const QVector<CampoDef> &campos) {
  std::vector<ClavesCampo> claves;
  for (const auto &[campo, desc] : orden) claves.push_back(Claves(filas, campo, desc, campos[campo].Ordinal));
  std::vector<quint32> idx(filas.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = quint32(i);
  std::stable_sort(idx.begin(), idx.end(), [&](quint32 a, quint32 b) {
    for (const ClavesCampo &k : claves) {
      const int r = k.Comparar(filas, a, b);
      if (r != 0) return k.desc ? r > 0 : r < 0;
    }
    return false;
  });
  std::vector<Fila *> ordenadas(filas.size());
  for (size_t i = 0; i < idx.size(); ++i) ordenadas[i] = filas[idx[i]];
  filas.swap(ordenadas);
}

}  // namespace db
