#include "imports/OrigenDBF.h"

#include "core/Library.h"
#include "platform/valores/Fechas.h"
#include "platform/valores/Numeros.h"
#include "platform/valores/Periodo.h"
#include "platform/db/Ado.h"

#include <QDate>
#include <QDir>

namespace importaciones {

namespace {

// The fields the opening and the import read; a table without one of them
// is refused when the pair is opened, never half-way through the import.
const char *const kCamposEmpresa[] = {"CUIT",      "RAZ_SOC",  "Direccion", "Localidad", "Codpostal",
                                      "Telefonos", "ART",      "NroKOLT",   "NroZUR",    "NroVortan",
                                      "Exporta",   "PERIODO",  "Remunera"};
const char *const kCamposPersonas[] = {
    "CUILTITU", "TIPODOC",   "NRODOC",     "NOMBRE",    "SEXO",       "ESTACIVIL",  "FEC_NAC",
    "NACIONAL", "DOMICILIO", "NROPTA",     "PISO",      "DEPTO",      "LOCALIDAD",  "COD_POSTAL",
    "TELEFONO", "FECALTA",   "FECBAJA",    "MOTIVO",    "CANTHORAS",  "SINDICATO",  "MONOTRIBUT",
    "INCAPACID", "CONYUJE",  "CANTFAMI",   "CODACTIV",  "TIPOCONTRA", "COD_OS",     "ADHERENTES",
    "REMUTOTAL", "REMUIMP_OS", "IMPADIC_OS", "REMUNERA5", "PARENT"};

template <size_t N>
QString CampoQueFalta(const dbf::Tabla &t, const char *const (&campos)[N]) {
  for (const char *c : campos)
    if (t.Indice(QString::fromLatin1(c)) < 0) return QString::fromLatin1(c);
  return QString();
}

// The number a text begins with, reading stopped at the first other
// character ("1E2" is 1); a number as it is; Null 0.
double NumeroInicial(const QVariant &v) {
  return v.metaType().id() == QMetaType::QString ? numeros::NumeroInicial(v.toString()) : numeros::ANumero(v);
}

// Exactly `texto`, letter case included (texts come trimmed).
bool Es(const QVariant &v, const char *texto) {
  return v.metaType().id() == QMetaType::QString && v.toString() == QLatin1String(texto);
}

// A date through ValidarFecha, as a date: its "dd/mm/yyyy" text read by its
// digits, since a date text would be parsed again for every row on saving
// (through the time-zone rules); a text in another form goes as it is.
QVariant FechaValidada(const QVariant &v) {
  const QString t = ValidarFecha(v);
  const QDate d = fechas::LeerDiaMesAnioExacto(t);
  return d.isValid() ? QVariant(d) : QVariant(t);
}

[[noreturn]] void Falla(const QString &detalle) {
  throw FallaDBF(QString::fromUtf8(kMsgUsoExclusivo), detalle, true);
}

template <size_t N>
QStringList Nombres(const char *const (&campos)[N]) {
  QStringList r;
  for (const char *c : campos) r << QString::fromLatin1(c);
  return r;
}

// Reads the fields `campos` and the first `registros` records (-1: all) of
// the table `nombre` of `carpeta`; throws FallaDBF, with the reason as its
// detail, when it cannot. Other fields are not read: a table's size in
// memory follows what the import uses, not what the file declares.
template <size_t N>
dbf::Tabla LeerTabla(const QString &carpeta, const char *nombre, const char *const (&campos)[N],
                     qsizetype registros) {
  const QString ruta = dbf::Encontrar(carpeta, QString::fromLatin1(nombre));
  if (ruta.isEmpty())
    Falla(QString("No está \"%1\" en \"%2\".").arg(QLatin1String(nombre), QDir::toNativeSeparators(carpeta)));
  try {
    return dbf::Leer(ruta, {Nombres(campos), registros});
  } catch (const db::DbError &e) {
    Falla(e.Description);
  }
}

}  // namespace

QString OrigenDBF::Cuit() const { return Empresa()("CUIT").toString(); }
QString OrigenDBF::RazonSocial() const { return Empresa()("RAZ_SOC").toString(); }
QString OrigenDBF::Version() const { return "3." + Empresa()("Remunera").toString(); }

QString TextoCodigo(const QVariant &valor, int ancho) {
  if (db::SinValor(valor)) return QString();
  if (valor.metaType().id() == QMetaType::QString) return valor.toString();
  return QString::number(qint64(numeros::ANumero(valor))).rightJustified(ancho, '0');
}

QString PeriodoDBF(const QVariant &periodo) {
  // MMYY as "yyyy/mm", read as a period: four ASCII digits and a month from
  // 01 to 12, or none. The year's last two digits below "49" are of this
  // century.
  const QString p = TextoCodigo(periodo, 4);
  if (p.size() != 4) return QString();
  const QString aa = p.mid(2);
  const QString siglo = aa < QLatin1String("49") ? QStringLiteral("20") : QStringLiteral("19");
  const auto leido = valores::Periodo::Leer(QString(siglo + aa + u'/' + p.left(2)));
  return leido ? leido->Texto() : QString();
}

OrigenDBF LeerOrigenDBF(const QString &carpeta) {
  OrigenDBF o;
  // Only the first record of PMEMPRE0 is used.
  o.empresa = LeerTabla(carpeta, kTablaEmpresaDBF, kCamposEmpresa, 1);
  o.personas = LeerTabla(carpeta, kTablaPersonasDBF, kCamposPersonas, -1);
  QString falta = CampoQueFalta(o.empresa, kCamposEmpresa);
  if (!falta.isEmpty()) Falla(QString("%1 no tiene el campo %2.").arg(kTablaEmpresaDBF, falta));
  falta = CampoQueFalta(o.personas, kCamposPersonas);
  if (!falta.isEmpty()) Falla(QString("%1 no tiene el campo %2.").arg(kTablaPersonasDBF, falta));
  if (o.empresa.Registros() == 0) Falla(QString("%1 no tiene registros.").arg(kTablaEmpresaDBF));

  const QVariant periodo = o.Empresa()("PERIODO");
  o.periodo = PeriodoDBF(periodo);
  if (o.periodo.isEmpty()) {
    const QString texto = TextoCodigo(periodo, 4);
    throw FallaDBF(QString("El período \"%1\" de %2 no es válido: se esperan cuatro cifras, el mes (01 a 12) "
                           "y el año (MMAA). No se puede importar.")
                       .arg(texto, kTablaEmpresaDBF),
                   QString("%1: PERIODO \"%2\"").arg(kTablaEmpresaDBF, texto), false);
  }
  const int parent = o.personas.Indice("PARENT");
  for (qsizetype i = 0; i < o.personas.Registros(); ++i) {
    const QVariant v = o.personas.Valor(i, parent);
    if (db::SinValor(v)) continue;  // neither "00" nor another value
    (TextoCodigo(v, 2) == QLatin1String("00") ? o.titulares : o.familiares).append(i);
  }
  return o;
}

QVariantMap ColumnasEmpresaDBF(const RegistroDBF &r) {
  return {{"idEmpresa", r("CUIT")},         {"Nombre", r("RAZ_SOC")},     {"Domicilio", r("Direccion")},
          {"Localidad", r("Localidad")},    {"CodPostal", r("Codpostal")}, {"Telefonos", r("Telefonos")},
          {"idART", r("ART")},              {"NroKOLT", r("NroKOLT")},     {"NroZUR", r("NroZUR")},
          {"NroVortan", r("NroVortan")},    {"ExportaAFIP", Es(r("Exporta"), "S")}};
}

QVariantMap ColumnasTitularDBF(const RegistroDBF &r) {
  QVariantMap c{{"CUIL", r("CUILTITU")},        {"idTipoDocumento", r("TIPODOC")},
                {"NroDocumento", r("NRODOC")},  {"Nombre", r("NOMBRE")},
                {"Sexo", r("SEXO")},            {"idEstadoCivil", r("ESTACIVIL")},
                {"idNacionalidad", r("NACIONAL")}, {"Calle", r("DOMICILIO")},
                {"NroPuerta", r("NROPTA")},     {"Piso", r("PISO")},
                {"Depto", r("DEPTO")},          {"Localidad", r("LOCALIDAD")},
                {"CodigoPostal", r("COD_POSTAL")}, {"Telefono", r("TELEFONO")},
                {"CantidaddeAdherentes", r("ADHERENTES")}, {"RemuneracionTotal", r("REMUTOTAL")},
                {"RemuneracionImponible4", r("REMUIMP_OS")}, {"AporteAdicionaldeOS", r("IMPADIC_OS")},
                {"RemuneracionImponible5", r("REMUNERA5")},  {"RemuneracionZUR", r("REMUIMP_OS")}};
  for (const auto &[columna, campo] : {std::pair{"FechaNacimiento", "FEC_NAC"}, std::pair{"FechaAlta", "FECALTA"},
                                       std::pair{"FechaBaja", "FECBAJA"}})
    c[columna] = FechaValidada(r(campo));
  const QVariant motivo = r("MOTIVO");
  c["idMotivoBaja"] = !db::SinValor(motivo) && numeros::ANumero(motivo) < 0 ? db::Null() : motivo;
  c["CantidadHoras"] = numeros::ANumero(r("CANTHORAS")) > 4 ? 1 : 0;
  c["Sindicato"] = Es(r("SINDICATO"), "S");
  c["Monotributo"] = Es(r("MONOTRIBUT"), "S");
  c["Incapacitado"] = Es(r("INCAPACID"), "01");
  c["Conyuge"] = Es(r("CONYUJE"), "S");
  c["CantidaddeHijos"] = NumeroInicial(r("CANTFAMI"));
  // Situation, condition and activity: characters 1, 2 and 3-4.
  const QString actividad = TextoCodigo(r("CODACTIV"), 4);
  c["CodigodeSituacion"] = numeros::NumeroInicial(actividad.mid(0, 1));
  c["CodigodeCondicion"] = numeros::NumeroInicial(actividad.mid(1, 1));
  c["CodigodeActividad"] = numeros::NumeroInicial(actividad.mid(2, 2));
  const QVariant modalidad = r("TIPOCONTRA");
  c["CodigodeModalidad"] = db::SinValorOBlanco(modalidad) ? QVariant(8) : modalidad;
  const QVariant fondo = r("COD_OS");
  c["CodigodeObraSocial"] = db::SinValorOBlanco(fondo) ? QVariant(QString()) : fondo;
  return c;
}

QVariantMap ColumnasFamiliarDBF(const RegistroDBF &r) {
  const QVariant estado = r("ESTACIVIL");
  return {{"CUILTitular", r("CUILTITU")},     {"idTipoDocumento", r("TIPODOC")},
          {"NroDocumento", r("NRODOC")},      {"idParentesco", r("PARENT")},
          {"Nombre", r("NOMBRE")},            {"Sexo", r("SEXO")},
          {"idEstadoCivil", db::SinValorOBlanco(estado) ? QVariant(1) : estado},
          {"FechaNacimiento", r("FEC_NAC")},  {"idNacionalidad", r("NACIONAL")},
          {"FechaAlta", r("FECALTA")}};
}

}  // namespace importaciones
