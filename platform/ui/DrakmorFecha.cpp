#include "DrakmorFecha.h"

#include "platform/valores/Fechas.h"

#include <QDateTime>

namespace {
QDate Leer(const QString &texto) { return fechas::LeerDiaMesAnioExacto(QStringView(texto).trimmed()); }

// Whether the box holds the date: a valid one that is not the empty date.
bool EsFecha(const QDate &d) { return d.isValid() && d != fechas::FechaVacia(); }
}  // namespace

DrakmorFecha::DrakmorFecha(QWidget *parent) : CampoDrakmor(parent) {
  setMascara("XX/XX/XXXX");
  setTipoCaracteres(SoloNumeros);
  setPlaceholderText("dd/mm/aaaa");
}

QDate DrakmorFecha::Fecha() const {
  const QDate d = Leer(text());
  return EsFecha(d) ? d : QDate();
}

bool DrakmorFecha::Vacia() const { return !Fecha().isValid(); }

QString DrakmorFecha::Text() const {
  const QDate d = Fecha();
  return d.isValid() ? fechas::EscribirDiaMesAnio(d) : QString::fromLatin1(kFechaVacia);
}

void DrakmorFecha::setFecha(const QDate &fecha) {
  PonerTexto(EsFecha(fecha) ? fechas::EscribirDiaMesAnio(fecha) : QString());
}

void DrakmorFecha::setText(const QString &texto) {
  const QDate d = Leer(texto);
  if (d.isValid()) setFecha(d);
  else if (texto.trimmed().isEmpty()) PonerTexto(QString());
  else PonerTexto(texto);  // shown as given; it reads as no date
}

void DrakmorFecha::setValor(const QVariant &valor) {
  switch (valor.metaType().id()) {
    case QMetaType::QDate: setFecha(valor.toDate()); return;
    case QMetaType::QDateTime: setFecha(valor.toDateTime().date()); return;
    case QMetaType::QString: {
      const QString s = valor.toString().trimmed();
      const QDate iso = fechas::LeerGuardada(s);
      if (iso.isValid()) setFecha(iso);
      else setText(s);
      return;
    }
    default:
      setFecha(QDate());
  }
}

void DrakmorFecha::AlAceptar() {
  // What is left in the box is what the box holds: a text that is no whole
  // date reads as no date, so once accepted the box shows none.
  if (!text().isEmpty() && Vacia()) PonerTexto(QString());
}
