// The envelopes of the two requests and the refresh of the interest table.
#include "Entorno.h"
#include "ServicioWeb.h"
#include "ServicioWebPedidos.h"
#include "XmlRecordset.h"
#include "platform/db/Ado.h"
#include "platform/db/Conexion.h"
#include "platform/valores/Numeros.h"

#include <QDate>
#include <QRegularExpression>
#include <QCoreApplication>
#include <QTimer>
#include <cmath>
#include <vector>

#include <pugixml.hpp>

namespace servicioweb {
namespace {

// Bound to the xsi and xsd prefixes on each envelope's root.
constexpr const char *kXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char *kXsd = "http://www.w3.org/2001/XMLSchema";

// Serializes the whole document, declaration included and indented by two spaces, by appending
// pugixml's UTF-8 output chunks to one byte array that is decoded at the end.
QString Texto(const pugi::xml_document &doc) {
  struct Escritor : pugi::xml_writer {
    QByteArray datos;
    void write(const void *d, size_t n) override { datos.append(static_cast<const char *>(d), qsizetype(n)); }
  } w;
  doc.save(w, "  ", pugi::format_default, pugi::encoding_utf8);
  return QString::fromUtf8(w.datos);
}

// Gives `doc` an XML declaration and a <prefix:Envelope> root that declares xsi, xsd and `prefijo`
// for `espacioSoap`, then returns the root's new Body for the operation.
pugi::xml_node Sobre(pugi::xml_document &doc, const char *prefijo, const char *espacioSoap) {
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  const std::string p(prefijo);
  pugi::xml_node env = doc.append_child((p + ":Envelope").c_str());
  env.append_attribute("xmlns:xsi") = kXsi;
  env.append_attribute("xmlns:xsd") = kXsd;
  env.append_attribute(("xmlns:" + p).c_str()) = espacioSoap;
  return env.append_child((p + ":Body").c_str());
}

// A checked answer row: dates as yyyy-MM-dd text, rates non-negative.
struct FilaInteres {
  qint32 id;
  QString desde, hasta;
  double mensual, diario;
};

// "yyyy-mm-dd" and whatever follows (time, zone): the date of the first ten
// characters as the database stores it, never moved by a time zone.
bool Fecha(const QString &texto, QString *fecha) {
  // Anchored only at the start, so "2019-07-01T00:00:00-03:00" gives 2019-07-01, while
  // "2019-02-30" matches the form but QDate rejects it.
  static const QRegularExpression forma("^([0-9]{4})-([0-9]{2})-([0-9]{2})");
  const auto m = forma.match(texto.trimmed());
  if (!m.hasMatch()) return false;
  const QDate d(numeros::EnteroOCero(m.captured(1)), numeros::EnteroOCero(m.captured(2)),
                numeros::EnteroOCero(m.captured(3)));
  if (!d.isValid()) return false;
  *fecha = d.toString("yyyy-MM-dd");
  return true;
}

bool Tasa(const QString &texto, double *valor) {
  // "1.5" passes, while "-1", "1,5" and "1e3" fail before any parsing.
  static const QRegularExpression forma("^[0-9]+(\\.[0-9]+)?$");
  const QString t = texto.trimmed();
  return forma.match(t).hasMatch() && numeros::LeerNumeroPunto(t, valor) && *valor >= 0;
}

// Columns 0 to 4 are the id, from, to, monthly and daily rate; fewer columns, a bad value, or a
// range that ends before it starts fails the row.
bool LeerFila(const db::Recordset &rs, FilaInteres *f) {
  if (rs.FieldCount() < 5) return false;
  static const QRegularExpression entero("^-?[0-9]{1,10}$");
  const QString id = rs.Value(0).toString().trimmed();
  qint32 n = 0;
  const bool ok = entero.match(id).hasMatch() && numeros::LeerEntero(id, &n);
  f->id = n;
  // yyyy-MM-dd texts sort in the same order as their dates, so comparing the text is enough.
  return ok && Fecha(rs.Value(1).toString(), &f->desde) && Fecha(rs.Value(2).toString(), &f->hasta) &&
         f->desde <= f->hasta && Tasa(rs.Value(3).toString(), &f->mensual) &&
         Tasa(rs.Value(4).toString(), &f->diario);
}

// Values are bound as parameters rather than spliced into the statement; the dates go as the
// ten-character text that Fecha produced.
void Insertar(db::Conexion &cx, const FilaInteres &f) {
  db::Comando cmd;
  cmd.ActiveConnection = &cx;
  cmd.CommandText =
      "INSERT INTO Interes (Id, FechaDesde, FechaHasta, PorcentajeMensual, PorcentajeDia) VALUES (?, ?, ?, ?, ?)";
  cmd.AppendParameter({"Id", db::adInteger, db::adParamInput, 0, f.id});
  cmd.AppendParameter({"FechaDesde", db::adVarWChar, db::adParamInput, 10, f.desde});
  cmd.AppendParameter({"FechaHasta", db::adVarWChar, db::adParamInput, 10, f.hasta});
  cmd.AppendParameter({"PorcentajeMensual", db::adDouble, db::adParamInput, 0, f.mensual});
  cmd.AppendParameter({"PorcentajeDia", db::adDouble, db::adParamInput, 0, f.diario});
  cmd.Execute();
}

}  // namespace

// A SOAP 1.2 envelope whose body holds VersionActual in namespace `espacio`, with a valor child
// holding "string".
QString SobreVersionActual(const QString &espacio) {
  pugi::xml_document doc;
  pugi::xml_node op = Sobre(doc, "soap12", "http://www.w3.org/2003/05/soap-envelope").append_child("VersionActual");
  op.append_attribute("xmlns") = espacio.toUtf8().constData();
  op.append_child("valor").text() = "string";
  return Texto(doc);
}

// A SOAP 1.1 envelope whose body holds InteresesResponse in `espacio`, its InteresesResult holding
// an xsd:schema element and the text "xml".
QString SobreIntereses(const QString &espacio) {
  pugi::xml_document doc;
  pugi::xml_node op =
      Sobre(doc, "soap", "http://schemas.xmlsoap.org/soap/envelope/").append_child("InteresesResponse");
  op.append_attribute("xmlns") = espacio.toUtf8().constData();
  pugi::xml_node res = op.append_child("InteresesResult");
  res.append_child("xsd:schema").text() = "schema";
  res.append_child(pugi::node_pcdata).set_value("xml");
  return Texto(doc);
}

namespace {

// Set while a refresh waits for its answer; ActualizarIntereses does nothing in the meantime.
bool gRefrescando = false;

// The reachability check of the endpoint and the POST of Intereses: the
// answer's rows, none when the service cannot be reached or fails.
void PedirIntereses(std::function<void(db::Recordset)> fin) {
  const Configuracion c = LeerConfiguracion();
  auto vacio = [] { return XmlARecordset(QString()); };
  if (c.servicio.isEmpty()) {
    // Even with no endpoint, the empty answer comes from the event loop, after this function has
    // returned.
    QTimer::singleShot(0, qApp, [fin = std::move(fin), vacio] { fin(vacio()); });
    return;
  }
  // An unreachable endpoint and a missing body both end in the empty recordset made from empty
  // text.
  Comprobar(c.servicio + "?op=Intereses", EsperaAlcance(), [c, fin = std::move(fin), vacio](bool alcanzable) {
    if (!alcanzable) return fin(vacio());
    Publicar(c.servicio, c.espacio + "/Intereses", SobreIntereses(c.espacio),
             [fin](std::optional<QByteArray> cuerpo) { fin(XmlARecordset(cuerpo ? QString::fromUtf8(*cuerpo) : QString())); });
  });
}

}  // namespace

db::Recordset ConsultarIntereses() {
  return EsperarFin<db::Recordset>([](auto fin) { PedirIntereses(fin); });
}

// All or nothing: every row is checked before the database opens, so one bad row or an empty
// answer returns false and leaves the table untouched.
bool GrabarIntereses(db::Recordset rs) {
  std::vector<FilaInteres> filas;
  if (rs.RecordCount() > 0) rs.MoveFirst();
  for (; !rs.Eof(); rs.MoveNext()) {
    FilaInteres f;
    if (!LeerFila(rs, &f)) return false;
    filas.push_back(f);
  }
  if (filas.empty()) return false;
  try {
    db::Conexion cx;
    cx.Open(gEntorno().CadenaConexion);
    // The delete and the inserts share one transaction, so a failed insert rolls back to the old
    // rows.
    cx.BeginTrans();
    try {
      cx.Execute("DELETE FROM Interes");
      for (const FilaInteres &f : filas) Insertar(cx, f);
      cx.CommitTrans();
    } catch (const db::DbError &) {
      cx.RollbackTrans();
      throw;
    }
  } catch (const db::DbError &) {
    return false;
  }
  return true;
}

bool RefrescoEnCurso() { return gRefrescando; }

// Returns at once; valid rows replace the table, and the flag clears whatever the outcome, so a
// later call can try again.
void ActualizarIntereses() {
  if (gRefrescando) return;
  gRefrescando = true;
  PedirIntereses([](db::Recordset rs) {
    if (rs.RecordCount() > 0) GrabarIntereses(rs);
    gRefrescando = false;
  });
}

}  // namespace servicioweb
