/*
 * Builds the pair of dBASE tables the import tests read. The constructor fills ordinary company
 * and person values, and the static Titular and Familiar make one person's field map. BytesEmpresa
 * and BytesPersonas each wrap the maps in a TablaDBF with the fixture's code-page mark and turn it
 * into bytes with BytesDBF. Tests change `empresa`, `personas`, `borradas` or `marca` between
 * construction and writing, and the bytes reflect the values at the moment of the call.
 */
#include "tests/imports/ParDBF.h"

#include "tests/zip/ArchivosZip.h"

#include <QDir>

namespace prueba {

ParDBF::ParDBF() {
  empresa = {{"CUIT", "30-71234567-1"}, {"RAZ_SOC", "PE\xD1" "A HNOS"}, {"DIRECCION", "RIVADAVIA 100"},
             {"LOCALIDAD", "MORON"},    {"CODPOSTAL", "1708"},          {"TELEFONOS", "4444-5555"},
             {"ART", "12"},             {"NROKOLT", "123"},              {"NROZUR", "456"},
             {"NROVORTAN", "789"},      {"EXPORTA", "S"},                {"PERIODO", "0105"},
             {"REMUNERA", "07"}};
  // Each family member follows its holder and is linked to it through CUILTITU equal to the
  // holder's CUIL. The second member uses kinship "02" where the first uses the default.
  personas = {Titular(kCuil1, "11111111"), Familiar(kCuil1, "40111111"), Titular(kCuil2, "22222222"),
              Familiar(kCuil2, "40222222", "02")};
}

// A holder fills every person field. PARENT is "00", where family members carry a kinship code,
// and the end date and end reason are left empty.
ValoresDBF ParDBF::Titular(const QByteArray &cuil, const QByteArray &documento) {
  return {{"CUILTITU", cuil},      {"TIPODOC", "96"},        {"NRODOC", documento},
          {"NOMBRE", "PE\xD1" "A JUAN"}, {"SEXO", "M"},       {"ESTACIVIL", "2"},
          {"FEC_NAC", "19800115"}, {"NACIONAL", "1"},        {"DOMICILIO", "SAN MARTIN"},
          {"NROPTA", "123"},       {"PISO", "1"},            {"DEPTO", "A"},
          {"LOCALIDAD", "MORON"},  {"COD_POSTAL", "1708"},   {"TELEFONO", "4444-5555"},
          {"FECALTA", "20150301"}, {"FECBAJA", ""},          {"MOTIVO", ""},
          {"CANTHORAS", "8"},      {"SINDICATO", "S"},       {"MONOTRIBUT", "N"},
          {"INCAPACID", "00"},     {"CONYUJE", "S"},         {"CANTFAMI", "2"},
          {"CODACTIV", "1149"},    {"TIPOCONTRA", "8"},      {"COD_OS", "104356"},
          {"ADHERENTES", "0"},     {"REMUTOTAL", "1500.50"}, {"REMUIMP_OS", "1500.50"},
          {"IMPADIC_OS", "0.00"},  {"REMUNERA5", "0.00"},    {"PARENT", "00"}};
}

// A family member fills only identity, birth, nationality, start date and kinship, and is linked
// to its holder by `cuilTitular`.
ValoresDBF ParDBF::Familiar(const QByteArray &cuilTitular, const QByteArray &documento,
                            const QByteArray &parentesco) {
  return {{"CUILTITU", cuilTitular}, {"TIPODOC", "96"},       {"NRODOC", documento},
          {"NOMBRE", "PE\xD1" "A ANA"}, {"SEXO", "F"},        {"ESTACIVIL", "1"},
          {"FEC_NAC", "20100520"},    {"NACIONAL", "1"},      {"FECALTA", "20100601"},
          {"PARENT", parentesco}};
}

QByteArray ParDBF::BytesEmpresa() const {
  TablaDBF t;
  t.marca = marca;
  t.campos = CamposEmpresaDBF();
  // The company table always has exactly one record.
  t.registros = {Registro(t.campos, empresa)};
  return BytesDBF(t);
}

QByteArray ParDBF::BytesPersonas() const {
  TablaDBF t;
  t.marca = marca;
  t.campos = CamposPersonasDBF();
  // `borradas` may be shorter than `personas`; any index past its end counts as not deleted. For
  // example, with four persons and borradas {false, true}, only the second record is marked
  // deleted.
  for (int i = 0; i < personas.size(); ++i)
    t.registros.append(Registro(t.campos, personas[i], i < borradas.size() && borradas[i]));
  return BytesDBF(t);
}

void ParDBF::Escribir(const QString &carpeta, const QString &nombreEmpresa,
                      const QString &nombrePersonas) const {
  // Names are used as given, so a test can write the tables under other names or letter cases.
  EscribirArchivo(QDir(carpeta).filePath(nombreEmpresa), BytesEmpresa());
  EscribirArchivo(QDir(carpeta).filePath(nombrePersonas), BytesPersonas());
}

}  // namespace prueba
