/*
 * Builds dBASE tables as raw bytes for the tests. BytesDBF writes a TablaDBF's header, field
 * descriptors and records, and any declared count or length overrides the computed one.
 * CamposEmpresaDBF and CamposPersonasDBF give the field lists, and Registro turns values keyed by
 * name into a record in field order.
 */
#include "tests/dbf/ArchivoDBF.h"

namespace prueba {

QByteArray BytesDBF(const TablaDBF &t) {
  // The record length is one byte for the deletion flag plus each field's width. The header is 32
  // bytes, plus 32 per field, plus 1 for the 0x0D terminator.
  int largoRegistro = 1;
  for (const CampoDBF &c : t.campos) largoRegistro += c.ancho;
  if (t.largoRegistroDeclarado >= 0) largoRegistro = t.largoRegistroDeclarado;
  const int largoCabecera =
      t.largoCabeceraDeclarado >= 0 ? t.largoCabeceraDeclarado : 32 + 32 * int(t.campos.size()) + 1;
  const quint32 n = t.registrosDeclarados >= 0 ? quint32(t.registrosDeclarados) : quint32(t.registros.size());
  QByteArray b(32, '\0');
  b[0] = 0x03;
  b[1] = char(124);  // last change: 2024/03/15
  b[2] = 3;
  b[3] = 15;
  // The record count is stored low byte first, so 300 is written as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) b[4 + i] = char((n >> (8 * i)) & 0xFF);
  b[8] = char(largoCabecera & 0xFF);
  b[9] = char(largoCabecera >> 8);
  b[10] = char(largoRegistro & 0xFF);
  b[11] = char(largoRegistro >> 8);
  b[29] = char(t.marca);
  for (const CampoDBF &c : t.campos) {
    QByteArray d(32, '\0');
    // A name is cut to 10 bytes, and byte 10 stays zero as its terminator.
    for (int i = 0; i < c.nombre.size() && i < 10; ++i) d[i] = c.nombre[i];
    d[11] = c.tipo;
    d[16] = char(c.ancho);
    d[17] = char(c.decimales);
    b += d;
  }
  b += char(0x0D);
  for (const RegistroDBF &r : t.registros) {
    b += r.borrado ? '*' : ' ';
    for (int i = 0; i < t.campos.size(); ++i) {
      const CampoDBF &c = t.campos[i];
      // A record with fewer values than fields gets blanks for the rest, and a value longer than
      // its width is cut before padding.
      const QByteArray v = (i < r.valores.size() ? r.valores[i] : QByteArray()).left(c.ancho);
      b += c.tipo == 'C' ? v.leftJustified(c.ancho, ' ') : v.rightJustified(c.ancho, ' ');
    }
  }
  b += char(0x1A);
  return b;
}

// These widths add up to 148, so a record is 149 bytes and the header is 32 + 32·13 + 1 = 449.
QList<CampoDBF> CamposEmpresaDBF() {
  return {{"CUIT", 'C', 13},     {"RAZ_SOC", 'C', 30},  {"DIRECCION", 'C', 30}, {"LOCALIDAD", 'C', 20},
          {"CODPOSTAL", 'C', 8}, {"TELEFONOS", 'C', 20}, {"ART", 'C', 5},        {"NROKOLT", 'C', 5},
          {"NROZUR", 'C', 5},    {"NROVORTAN", 'C', 5},  {"EXPORTA", 'C', 1},    {"PERIODO", 'C', 4},
          {"REMUNERA", 'C', 2}};
}

QList<CampoDBF> CamposPersonasDBF() {
  return {{"CUILTITU", 'C', 13},   {"TIPODOC", 'C', 2},    {"NRODOC", 'N', 8},     {"NOMBRE", 'C', 30},
          {"SEXO", 'C', 1},        {"ESTACIVIL", 'N', 1},  {"FEC_NAC", 'D', 8},    {"NACIONAL", 'N', 3},
          {"DOMICILIO", 'C', 30},  {"NROPTA", 'C', 5},     {"PISO", 'C', 4},       {"DEPTO", 'C', 4},
          {"LOCALIDAD", 'C', 20},  {"COD_POSTAL", 'C', 8}, {"TELEFONO", 'C', 15},  {"FECALTA", 'D', 8},
          {"FECBAJA", 'D', 8},     {"MOTIVO", 'N', 2},     {"CANTHORAS", 'N', 2},  {"SINDICATO", 'C', 1},
          {"MONOTRIBUT", 'C', 1},  {"INCAPACID", 'C', 2},  {"CONYUJE", 'C', 1},    {"CANTFAMI", 'C', 2},
          {"CODACTIV", 'C', 4},    {"TIPOCONTRA", 'N', 3}, {"COD_OS", 'C', 6},     {"ADHERENTES", 'N', 2},
          {"REMUTOTAL", 'N', 12, 2}, {"REMUIMP_OS", 'N', 12, 2}, {"IMPADIC_OS", 'N', 10, 2},
          {"REMUNERA5", 'N', 12, 2}, {"PARENT", 'C', 2}};
}

RegistroDBF Registro(const QList<CampoDBF> &campos, const QMap<QByteArray, QByteArray> &valores,
                     bool borrado) {
  RegistroDBF r;
  r.borrado = borrado;
  // Values follow the order of campos, not of the map, so they line up with the descriptors. Map
  // keys that name no field are ignored.
  for (const CampoDBF &c : campos) r.valores.append(valores.value(c.nombre));
  return r;
}

}  // namespace prueba
