// The shipped database files: every table and column the program reads or
// writes, in the places the program addresses by position, with the types
// that keep codes as texts and flags as Yes/No; the exchange template and the
// update database matching the tables they are copied from or into.
#include "BasesDatos.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace db;
using namespace pruebadb;

namespace {

// Each test builds its own Bases, so it works on its own copies of the three files.
class BaseDatosEsquema : public ::testing::Test {
 protected:
  // An ASSERT that fails in SetUp keeps the test body from running, so no check ever runs against
  // a missing file.
  void SetUp() override {
    for (const char *a : {kPrograma, kExportacion, kActualizacion})
      ASSERT_TRUE(b.existe(a)) << a << " no está en la carpeta del programa";
  }
  Bases b;
};

// A table as the program uses it: its column count where it is fixed
// (-1: free), columns that stand at given places, and columns that must
// exist anywhere.
struct TablaEsperada {
  const char *archivo;
  QString tabla;
  // A value of -1 skips the count check; any value of 0 or more must equal the table's column
  // count.
  int columnas;
  int desde;            // place of the first column of `ordenadas`
  // Compared without regard to letter case, starting at desde; an empty list checks nothing.
  QStringList ordenadas;
  int desde2;           // place of the first column of `ordenadas2`
  QStringList ordenadas2;
  // Each name is looked up anywhere in the table, ignoring letter case.
  QStringList presentes;
};

// Places 0 to 37 of Empleados. The exported roster copies this list from place 3 onward.
const QStringList kEmpleados0a37 = {
    "CUIT", "Periodo", "Secuencia", "CUIL", "idTipoDocumento", "NroDocumento", "Nombre", "Sexo",
    "idEstadoCivil", "FechaNacimiento", "idNacionalidad", "Calle", "NroPuerta", "Piso", "Depto",
    "Localidad", "CodigoPostal", "Telefono", "FechaAlta", "FechaBaja", "idMotivoBaja",
    "CantidadHoras", "Sindicato", "idSituacionRevistaSSS", "Monotributo", "Incapacitado",
    "Conyuge", "CantidaddeHijos", "CodigodeSituacion", "CodigodeCondicion", "CodigodeActividad",
    "CodigodeModalidad", "CodigodeObraSocial", "CantidaddeAdherentes", "RemuneracionTotal",
    "RemuneracionImponible4", "AporteAdicionaldeOS", "RemuneracionImponible5"};

// Places 75 to 89 of Empleados. AumentoSalario stands at 75 and RemuneracionZUR at 83, the two
// columns the exported roster adds after its copied block.
const QStringList kEmpleados75a89 = {
    "AumentoSalario", "AF_TipoOperacion", "Remuneracionimponible6", "AF_Adicionales",
    "AF_Premios", "AF_Rem788_05", "AF_Remuneracion7", "AF_CantidadHorasExtras",
    "RemuneracionZUR", "AF_ConceptoNoRemunerativo", "AF_Maternidad", "AF_RetificaRemuneracion",
    "AF_Remuneracion9", "AF_RemumeracionTareaDiferencial", "AF_HorasTrabajadas"};

// All 23 columns of a declaration row, in order. The template's Declaracionesjuradas is checked
// against the same list.
const QStringList kDeclaraciones = {
    "CUIT", "Periodo", "Secuencia", "FechaPresentacion", "CantidaddeFamiliares", "PersonalMJ",
    "PersonalJC", "PersonalOS", "PersonalZUR", "PersonalMonotributo", "RemuImponible",
    "RemuImponibleOS", "RemuImponibleZUR", "RemuImponible1273", "AporteOS_Personales",
    "AporteOS_Contribuciones", "Aporte1273", "AporteArt57", "AporteArt58", "AporteArt55",
    "ControlImportacionAFIP", "AporteEspecial", "vTDJ"};

// Checked only for presence, because Empresa's column count and order are left free.
const QStringList kEmpresa = {"idEmpresa", "Nombre", "Domicilio", "Localidad", "CodPostal",
                              "Telefonos", "idART", "NroKOLT", "NroZUR", "NroVortan",
                              "ExportaAFIP", "PagaAsignaciones", "Contacto", "Email",
                              "EmailNoticias", "Web"};

const QStringList kFamiliares = {"idFamiliar", "CUILTitular", "idTipoDocumento", "NroDocumento",
                                 "Nombre", "idParentesco", "FechaNacimiento", "Sexo",
                                 "idNacionalidad", "IdEstadoCivil", "FechaAlta"};

const QStringList kPagos = {"idPago", "idTipoPago", "Cuit", "Periodo", "Secuencia",
                            "FechapagoAnterior", "Dias", "NroActa1", "FechaACTA", "Deuda",
                            "Capital", "Interes", "Fecha"};

const QStringList kParametros = {"Version", "versionAFIP", "versionSistema"};

TEST_F(BaseDatosEsquema, CadaTablaTieneLasColumnasQueElProgramaUsa) {
  // For EmpleadosDJ, kEmpleados0a37.mid(3) fills places 0 to 34 (CUIL through
  // RemuneracionImponible5), and places 35 and 36 hold AumentoSalario and RemuneracionZUR, which
  // makes 37 columns in all.
  const QList<TablaEsperada> casos = {
      {kPrograma, "Parametros", 3, 0, kParametros, 0, {}, {}},
      {kPrograma, "DeclaracionesJuradas", 23, 0, kDeclaraciones, 0, {}, {}},
      {kPrograma, "Empleados", 90, 0, kEmpleados0a37, 75, kEmpleados75a89,
       {"ImpArt57", "ImpArt58", "ImpArt55", "Imp1273", "ImpApOS", "ImpCOS", "ImpAdicOS",
        "ControlImportacionAFIP", "AF_TipoEmpresa", "AF_CodigodeSiniestrado",
        "AF_ProvinciaLocalidad", "AF_CodigodeZona", "AF_Regimen", "AF_MarcaConvencionado",
        "AF_Situacion1", "AF_Dia1", "AF_Situacion2", "AF_Dia2", "AF_Situacion3", "AF_Dia3",
        "AF_SueldoAdic", "AF_SAC", "AF_HsExtra", "AF_ZonaD", "AF_Vacaciones", "AF_DiasTrabajados",
        "AF_RemuneracionImponibleAportes", "AF_RemuneracionImponibleContribuciones",
        "AF_Remuneracionimponible3", "AF_AsignacionesFamiliaresPagadas",
        "AF_PorcentajedeAporteAdicionalSS", "AF_ImporteAporteVoluntario",
        "AF_ImporteExcedentesAportesSS", "AF_ImporteExcedentesAportesOS",
        "AF_ImporteAdicionalOS"}},
      {kPrograma, "Empresa", -1, 0, {}, 0, {}, kEmpresa},
      {kPrograma, "Familiares", -1, 0, {}, 0, {}, kFamiliares},
      {kPrograma, "Pagos", 13, 0, kPagos, 0, {}, {}},
      {kPrograma, "AF_Actividades", -1, 0, {"idActividad"}, 0, {}, {"Descripcion"}},
      {kPrograma, "AF_ObrasSociales", -1, 0, {"idObraSocial"}, 0, {}, {"Descripcion"}},
      {kPrograma, "AF_SituaciondeRevista", -1, 0, {"CodigodeSituacion"}, 0, {}, {"Descripcion"}},
      {kPrograma, "AF_Condicion", -1, 0, {"idCondicion"}, 0, {}, {"Descripcion"}},
      {kPrograma, "AF_ModalidaddeContratacion", -1, 0, {"idModalidaddeContratacion"}, 0, {},
       {"Descripcion"}},
      {kPrograma, "AF_Zonas_Geograficas", -1, 0, {"idZonasGeograficas"}, 0, {}, {}},
      {kPrograma, "AF_LocalidadesGeograficas", -1, 0, {"idLocalidadesGeograficas"}, 0, {},
       {"ProvinciaLocalidad", "CodigodeZona"}},
      {kPrograma, "AF_Regimen", -1, 0, {"CodRegimen"}, 0, {}, {"Descripcion"}},
      {kPrograma, "AF_Siniestrados", -1, 0, {"CodigodeSiniestrado"}, 0, {}, {"Descripcion"}},
      {kPrograma, "AF_TiposEmpleador", -1, 0, {"CodTipoEmpleador"}, 0, {}, {"Descripcion"}},
      {kPrograma, "PM_TipoDocumento", -1, 0, {"idTipoDocumento"}, 0, {}, {"Nombre"}},
      {kPrograma, "PM_EstadoCivil", -1, 0, {"idEstadoCivil"}, 0, {}, {"Nombre"}},
      {kPrograma, "PM_Nacionalidad", -1, 0, {"idNacionalidad"}, 0, {}, {"Nombre"}},
      {kPrograma, "PM_Parentesco", -1, 0, {"idParentesco"}, 0, {}, {"Nombre"}},
      {kPrograma, "PM_MotivoBaja", -1, 0, {"idMotivoBaja"}, 0, {}, {"Nombre"}},
      {kPrograma, "PM_ART", -1, 0, {"idART"}, 0, {}, {"Nombre"}},
      {kExportacion, "Declaracionesjuradas", 23, 0, kDeclaraciones, 0, {}, {}},
      {kExportacion, "Empresa", -1, 0, {}, 0, {}, kEmpresa},
      {kExportacion, "EmpleadosDJ", 37, 0, kEmpleados0a37.mid(3), 35,
       {"AumentoSalario", "RemuneracionZUR"}, {}},
      {kExportacion, "familiaresDJ", -1, 0, {}, 0, {}, kFamiliares},
      {kExportacion, "Parametros", 3, 0, kParametros, 0, {}, {}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(QString(QString(c.archivo) + " " + c.tabla).toStdString());
    const QStringList cols = Nombres(b.columnas(c.archivo, c.tabla));
    // A missing table makes columnas() return an empty list. This ASSERT then ends the whole test,
    // so the cases after it are not checked.
    ASSERT_FALSE(cols.isEmpty()) << "falta la tabla";
    if (c.columnas >= 0) {
      EXPECT_EQ(cols.size(), c.columnas);
    }
    // An ASSERT inside the lambda returns only from the lambda. A list that runs past the table's
    // end stops that list, but the rest of the case's checks still run.
    auto enOrden = [&](int desde, const QStringList &nombres) {
      for (int i = 0; i < nombres.size(); ++i) {
        ASSERT_LT(desde + i, cols.size()) << nombres[i].toStdString();
        // Both names are lowercased, so a column's letter case does not matter but its place does.
        EXPECT_EQ(cols[desde + i].toLower().toStdString(), nombres[i].toLower().toStdString())
            << "columna " << desde + i;
      }
    };
    enOrden(c.desde, c.ordenadas);
    enOrden(c.desde2, c.ordenadas2);
    for (const QString &n : c.presentes)
      EXPECT_TRUE(cols.contains(n, Qt::CaseInsensitive)) << "falta " << n.toStdString();
    // A column name stands once.
    QStringList min;
    // Names are lowercased first, so two names that differ only in case count as duplicates. For
    // example, Cuit and CUIT leave one entry and the sizes no longer match.
    for (const auto &n : cols) min << n.toLower();
    min.removeDuplicates();
    EXPECT_EQ(min.size(), cols.size());
  }
}

// Type codes come from each column's CampoDef and are read from the program file only.
TEST_F(BaseDatosEsquema, LosTiposGuardanCodigosComoTextoYMarcasComoSiNo) {
  struct Caso {
    const char *tabla;
    QStringList columnas;
    QList<int> tipos;  // any of these
  };
  // Only wide variable-length text counts as text.
  const QList<int> texto = {adVarWChar};
  // Never BYTE: the data layer reads it as an 8-bit value whose text is a
  // character, not the digits the forms show and compare.
  const QList<int> entero = {adSmallInt, adInteger};
  const QList<Caso> casos = {
      {"Empleados",
       {"CUIT", "Periodo", "CUIL", "CodigodeObraSocial", "idTipoDocumento", "AF_CodigodeZona"},
       texto},
      {"Empleados",
       {"Sindicato", "Monotributo", "Incapacitado", "Conyuge", "ControlImportacionAFIP",
        "AF_MarcaConvencionado"},
       {adBoolean}},
      {"Empleados",
       {"Secuencia", "CantidadHoras", "CodigodeSituacion", "CodigodeCondicion",
        "CodigodeActividad", "CodigodeModalidad", "idSituacionRevistaSSS", "AF_Situacion2",
        "AF_ProvinciaLocalidad", "AF_TipoOperacion", "AF_HorasTrabajadas"},
       entero},
      {"Empleados",
       {"RemuneracionTotal", "RemuneracionImponible4", "RemuneracionImponible5", "RemuneracionZUR",
        "ImpArt57", "ImpAdicOS", "AumentoSalario", "AF_Remuneracion9"},
       {adDouble}},
      {"Empleados", {"FechaNacimiento", "FechaAlta", "FechaBaja"}, {adDate}},
      {"DeclaracionesJuradas", {"CUIT", "Periodo", "vTDJ", "PersonalMonotributo"}, texto},
      {"DeclaracionesJuradas", {"FechaPresentacion"}, {adDate}},
      {"DeclaracionesJuradas",
       {"AporteArt57", "AporteEspecial", "RemuImponibleZUR", "AporteOS_Contribuciones"},
       {adDouble}},
      {"DeclaracionesJuradas",
       {"Secuencia", "CantidaddeFamiliares", "PersonalMJ", "PersonalJC", "ControlImportacionAFIP"},
       entero},
      {"Empresa", {"idEmpresa", "NroKOLT", "NroZUR", "NroVortan", "idART"}, texto},
      {"PM_ART", {"idART"}, texto},
      {"Empresa", {"ExportaAFIP", "PagaAsignaciones"}, {adBoolean}},
      {"Familiares", {"CUILTitular", "idTipoDocumento", "Sexo"}, texto},
      {"Familiares", {"FechaNacimiento", "FechaAlta"}, {adDate}},
      {"Pagos", {"idPago", "Secuencia", "Dias", "NroActa1"}, {adInteger}},
      {"Pagos", {"idTipoPago", "Cuit", "Periodo"}, texto},
      {"Pagos", {"FechapagoAnterior", "FechaACTA", "Fecha"}, {adDate}},
      {"Pagos", {"Deuda", "Capital", "Interes"}, {adDouble}},
      {"Parametros", {"Version", "versionAFIP", "versionSistema"}, texto},
      {"AF_ObrasSociales", {"idObraSocial"}, texto},
      {"AF_Zonas_Geograficas", {"idZonasGeograficas"}, texto},
      {"AF_LocalidadesGeograficas", {"CodigodeZona"}, texto},
      {"AF_LocalidadesGeograficas", {"idLocalidadesGeograficas"}, entero},
      {"AF_Actividades", {"idActividad"}, entero},
      {"AF_ModalidaddeContratacion", {"idModalidaddeContratacion"}, entero},
      {"PM_TipoDocumento", {"idTipoDocumento"}, texto},
      {"PM_Parentesco", {"idParentesco"}, entero},
  };
  for (const auto &c : casos) {
    const QList<CampoDef> cols = b.columnas(kPrograma, c.tabla);
    for (const QString &n : c.columnas) {
      SCOPED_TRACE(QString(QString(c.tabla) + "." + n).toStdString());
      // The loop keeps the last case-insensitive match. If the column or the whole table is
      // missing, columnas() returns an empty list and i stays -1, so the ASSERT ends the test.
      int i = -1;
      for (int k = 0; k < cols.size(); ++k)
        if (cols[k].Name.compare(n, Qt::CaseInsensitive) == 0) i = k;
      ASSERT_GE(i, 0);
      // The column's type must be one of the types the case accepts, for example adSmallInt or
      // adInteger for entero.
      EXPECT_TRUE(c.tipos.contains(cols[i].Type)) << "tipo " << cols[i].Type;
    }
  }
}

TEST_F(BaseDatosEsquema, ParametrosEmpresaEjemploYArchivoUnico) {
  // There must be exactly one parameter row, and its version values are compared as the text that
  // is stored.
  Recordset p = b.leer(kPrograma, "SELECT * FROM Parametros");
  ASSERT_EQ(p.RecordCount(), 1);
  p.MoveFirst();
  EXPECT_EQ(p.Value("Version").toString(), "010010");
  EXPECT_EQ(p.Value("versionAFIP").toString(), "33");

  // The sample company must come inside the shipped file.
  Recordset e = b.leer(kPrograma, "SELECT * FROM Empresa WHERE idEmpresa = '30-10000001-2'");
  EXPECT_EQ(e.RecordCount(), 1);

  // The voucher register has its counter as only key and no index.
  EXPECT_EQ(b.leer(kPrograma, "PRAGMA index_list('Pagos')").RecordCount(), 0);

  // Start-up creates the interest table; the shipped file has none.
  for (const QString &t : b.tablas(kPrograma)) EXPECT_NE(t.toLower(), "interes");

  // The files never need a journal or write-ahead log beside them.
  for (const char *a : {kPrograma, kExportacion, kActualizacion}) {
    // SQLite returns the current mode as a single row. In delete mode the rollback journal is
    // removed at the end of each transaction, so no journal file is left beside the database.
    Recordset j = b.leer(a, "PRAGMA journal_mode");
    j.MoveFirst();
    EXPECT_EQ(j.Value(0).toString().toLower(), "delete") << a;
  }
}

// The exchange file is filled by position from the program's rows: each of
// its tables has the names and types, in order, of what is copied into it.
TEST_F(BaseDatosEsquema, LaPlantillaDeIntercambioCopiaLasTablasDelPrograma) {
  struct Par {
    QString destino;
    QString origen;
    int desde;  // first source column copied
    // A value of -1 means every source column, and in that case both tables must have the same
    // column count.
    int cuantas;
  };
  const QList<Par> pares = {
      {"Declaracionesjuradas", "DeclaracionesJuradas", 0, 23},
      {"Empresa", "Empresa", 0, -1},
      {"EmpleadosDJ", "Empleados", 3, 35},
      {"familiaresDJ", "Familiares", 0, -1},
      {"Parametros", "Parametros", 0, -1},
  };
  // Both sides are read through the column list, so a missing destination table returns an empty
  // list and fails the size checks.
  for (const auto &p : pares) {
    SCOPED_TRACE(p.destino.toStdString());
    const QList<CampoDef> d = b.columnas(kExportacion, p.destino);
    const QList<CampoDef> o = b.columnas(kPrograma, p.origen);
    // With desde 3 and cuantas 35, destination places 0 to 34 are checked against source places 3
    // to 37.
    const int n = p.cuantas < 0 ? o.size() : p.cuantas;
    if (p.cuantas < 0) {
      EXPECT_EQ(d.size(), o.size());
    }
    // A destination shorter than the copied block ends the test before any index can run past its
    // end.
    ASSERT_GE(d.size(), n);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(d[i].Name.toLower().toStdString(), o[p.desde + i].Name.toLower().toStdString());
      EXPECT_EQ(d[i].Type, o[p.desde + i].Type) << d[i].Name.toStdString();
      EXPECT_EQ(d[i].DefinedSize, o[p.desde + i].DefinedSize) << d[i].Name.toStdString();
    }
    // The template is shipped empty, so every destination table must have no rows.
    EXPECT_EQ(b.leer(kExportacion, "SELECT * FROM " + p.destino).RecordCount(), 0);
  }
  // Columns 36 and 37 of EmpleadosDJ take the roster's by name.
  const QList<CampoDef> emp = b.columnas(kPrograma, "Empleados");
  const QList<CampoDef> dj = b.columnas(kExportacion, "EmpleadosDJ");
  // Place 35 takes the type of emp[75] (AumentoSalario) and place 36 the type of emp[83]
  // (RemuneracionZUR), following the lists at the top of the file.
  EXPECT_EQ(dj[35].Type, emp[75].Type);
  EXPECT_EQ(dj[36].Type, emp[83].Type);
  // The list is sorted ignoring case so the result does not depend on schema order. The template
  // must hold exactly these five tables.
  QStringList tablas = b.tablas(kExportacion);
  tablas.sort(Qt::CaseInsensitive);
  EXPECT_EQ(tablas, (QStringList{"Declaracionesjuradas", "EmpleadosDJ", "Empresa", "familiaresDJ",
                                 "Parametros"}));
}

// The first schema step empties four code tables and fills them from the
// update database by position; both files must hold them alike, and the
// contract types that later steps append must not be there already.
TEST_F(BaseDatosEsquema, LaBaseDeActualizacionTieneLasCuatroTablasEnLasMismasPosiciones) {
  // The update database must hold the four code tables and nothing else.
  QStringList tablas = b.tablas(kActualizacion);
  tablas.sort(Qt::CaseInsensitive);
  EXPECT_EQ(tablas, (QStringList{"AF_Actividades", "AF_LocalidadesGeograficas",
                                 "AF_ModalidaddeContratacion", "AF_Zonas_Geograficas"}));
  // These are contract-type codes that later steps append. They must be absent from the update
  // database, and the program's file must carry them.
  const QStringList deLosPasos = {"201", "202", "203", "221", "223", "204",
                                  "205", "206", "211", "212", "213", "222"};
  for (const QString &t : tablas) {
    SCOPED_TRACE(t.toStdString());
    const QList<CampoDef> a = b.columnas(kActualizacion, t);
    const QList<CampoDef> p = b.columnas(kPrograma, t);
    // The column counts must match. A mismatch ends the test, because an ASSERT inside this loop
    // leaves the test body.
    ASSERT_EQ(a.size(), p.size());
    if (t == "AF_Zonas_Geograficas") {
      EXPECT_GE(a.size(), 5);
    }
    for (int i = 0; i < a.size(); ++i) {
      // Here names are compared in their exact letter case, unlike the case-insensitive checks of
      // the schema test.
      EXPECT_EQ(a[i].Name, p[i].Name);
      EXPECT_EQ(a[i].Type, p[i].Type) << a[i].Name.toStdString();
    }
    // Filas turns each row into one joined string, with Null shown as <null>, so rows compare as
    // whole strings.
    QStringList filasAct = Filas(b.leer(kActualizacion, "SELECT * FROM " + t));
    QStringList filasPrg = Filas(b.leer(kPrograma, "SELECT * FROM " + t));
    EXPECT_FALSE(filasAct.isEmpty());
    // Only the contract-type table needs the later steps' codes taken out before the two files are
    // compared.
    if (t == "AF_ModalidaddeContratacion") {
      // section('|', 0, 0) gives the text of the first column, which is the row's code.
      for (const QString &f : filasAct) EXPECT_FALSE(deLosPasos.contains(f.section('|', 0, 0))) << f.toStdString();
      int quitadas = 0;
      // Walking backwards means removeAt never shifts a row that has not been visited yet.
      for (int i = filasPrg.size() - 1; i >= 0; --i)
        if (deLosPasos.contains(filasPrg[i].section('|', 0, 0))) {
          filasPrg.removeAt(i);
          ++quitadas;
        }
      // Exactly twelve program rows must carry one of these codes.
      EXPECT_EQ(quitadas, 12);
    }
    // Sorting both lists makes the comparison ignore row order. After the twelve rows are removed,
    // the two files must hold the same rows.
    filasAct.sort();
    filasPrg.sort();
    EXPECT_EQ(filasAct, filasPrg);
  }
}

}  // namespace

namespace {

// What the files carry beyond their tables: the exchange template is handed
// to others and keeps no stored queries; every file is its owner's alone;
// names and addresses order by the Spanish rule, codes ordinally.
TEST_F(BaseDatosEsquema, ArchivosEntregadosPrivadosYPlantillaSinConsultas) {
  // sqlite_master lists every table, index, view and trigger, and the template must have no object
  // named SysConsultas.
  EXPECT_EQ(b.leer(kExportacion, "SELECT count(*) FROM sqlite_master WHERE name = 'SysConsultas'")
                .Value(0)
                .toInt(),
            0);
  for (const char *a : {kPrograma, kExportacion, kActualizacion}) {
    // This checks the built files in the build's program folder, not the copies in b's temporary
    // folder.
    const auto permisos = QFileInfo(QDir(prueba::CarpetaProgramaConstruida()).filePath(a)).permissions();
    // testFlags passes only when both owner bits are set.
    EXPECT_TRUE(permisos.testFlags(QFile::ReadOwner | QFile::WriteOwner)) << a;
    // No group or other read or write bit may be set.
    EXPECT_FALSE(permisos & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)) << a;
  }
  // The CREATE statement stored for Empleados, read back as text.
  const QString esquema = b.leer(kPrograma, "SELECT sql FROM sqlite_master WHERE name = 'Empleados'")
                              .Value(0)
                              .toString();
  // The \b keeps a longer column name that ends in the same letters from matching, and TEXT(\d+)
  // accepts any declared length.
  for (const char *columna : {"Nombre", "Calle", "Localidad"})
    EXPECT_TRUE(esquema.contains(QRegularExpression(QString("\\b%1 TEXT\\(\\d+\\) COLLATE ES\\b").arg(columna))))
        << columna;
  // CUIL must be declared as 13-character text that is compared without regard to letter case.
  EXPECT_TRUE(esquema.contains(QRegularExpression("\\bCUIL TEXT\\(13\\) COLLATE NOCASE\\b")));
}

}  // namespace
