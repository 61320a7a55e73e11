
// form's recordset inside a transaction (EscribirLote, core/Transaccion.h),
// with the recordset as the form holds it when the user presses "Grabar".
#include "core/SvrDatos.h"
#include "core/Transaccion.h"
#include "platform/db/Ado.h"
#include "tests/fallas/Fixtures.h"
#include "tests/fallas/Operaciones.h"

#include <QDate>

namespace barrido {

namespace {

// Every read goes through gSvrDatos(), the same server object that EscribirLote is given when the
// operation later writes.
db::Recordset Leer(const QString &sql) { return gSvrDatos().ObtenerRecordset(sql, true, db::adCmdText); }

// The user's "Grabar" on the recordset, as often as it is pressed.
std::function<Resultado()> Grabar(db::Recordset rs) {
  // The recordset is captured into the returned function, so the write can run again, long after
  // the read and edits that built it. Correr turns the write's outcome into a Resultado.
  return [rs]() mutable { return Correr([&] { EscribirLote(gSvrDatos(), rs); }); };
}

// Only Secuencia 0 rows of the fixed CUIT and period are read. They are ordered by CUIL, so a
// position such as the one FilaDeNomina uses picks the same row on every run.
QString Nomina() {
  return QString("SELECT * FROM Empleados WHERE CUIT = '%1' AND Periodo = '%2' AND Secuencia = 0 ORDER BY CUIL")
      .arg(kCuit, kPeriodo);
}

}  // namespace

// Each push_back adds one Operacion with these fields: a name, a setup that seeds the database
// through Sql, a list of table names, a builder that prepares the recordset and returns the write,
// and an empty field. In this file only LoteDe500Filas also passes a trailing true.
void AgregarRegistros(std::vector<Operacion> *tabla) {
  tabla->push_back({"EmpresaNueva", [](const Programa &p) { Sql(p, SqlEmpresa()); }, {"Empresa"},
                    [](const Programa &) {
                      db::Recordset rs = Leer("SELECT * FROM Empresa ORDER BY idEmpresa");
                      // The new company row is completed with Update before the recordset is
                      // handed to Grabar, as the form holds it.
                      rs.AddNew();
                      rs.SetValue("idEmpresa", "30-50000000-3");
                      rs.SetValue("Nombre", "NUEVA SRL");
                      rs.SetValue("Domicilio", "AVENIDA 2");
                      rs.SetValue("ExportaAFIP", true);
                      rs.Update();
                      return Grabar(rs);
                    },
                    {}});

  tabla->push_back({"FilaDeNomina",
                    [](const Programa &p) { Sql(p, SqlEmpresa() + SqlDeclaracion(kPeriodo, 0) + SqlNomina(kPeriodo, 0, 20)); },
                    {"Empleados"},
                    [](const Programa &) {
                      db::Recordset rs = Leer(Nomina());
                      // This moves to position 5 of the 20 CUIL-ordered rows seeded above, so the
                      // edited row is neither the first nor the last.
                      rs.SetAbsolutePosition(5);
                      rs.SetValue("RemuneracionTotal", 123456.78);
                      rs.SetValue("Nombre", "OTRO NOMBRE");
                      rs.Update();
                      return Grabar(rs);
                    },
                    {}});

  tabla->push_back({"LoteDe500Filas",
                    [](const Programa &p) {
                      // The roster size scales with Factor(); with a Factor() of 1 it holds 500
                      // rows, and all of them are edited below.
                      Sql(p, SqlEmpresa() + SqlDeclaracion(kPeriodo, 0) + SqlNomina(kPeriodo, 0, 500 * Factor()));
                    },
                    {"Empleados"},
                    [](const Programa &) {
                      db::Recordset rs = Leer(Nomina());
                      // Each row gets 1.5 added and its own Update, so the write carries one
                      // change for every roster row.
                      for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                        rs.SetValue("RemuneracionTotal", rs.Value("RemuneracionTotal").toDouble() + 1.5);
                        rs.Update();
                      }
                      return Grabar(rs);
                    },
                    {},
                    true});

  // This is the shared setup of both Familiares operations: a three-row roster plus two children
  // of Cuil(1), with NroDocumento 40000001 and 40000002.
  const auto familia = [](const Programa &p) {
    Sql(p, SqlEmpresa() + SqlDeclaracion(kPeriodo, 0) + SqlNomina(kPeriodo, 0, 3) +
               "INSERT INTO Familiares (CUILTitular, idTipoDocumento, NroDocumento, Nombre, idParentesco, Sexo) "
               "VALUES ('" + Cuil(1) + "', '96', 40000001, 'HIJO UNO', 3, 'M'), ('" + Cuil(1) +
               "', '96', 40000002, 'HIJA DOS', 3, 'F');");
  };
  const QString familiares = "SELECT * FROM Familiares WHERE CUILTitular = '" + Cuil(1) + "' ORDER BY Nombre";
  tabla->push_back({"FamiliarNuevo", familia, {"Familiares"},
                    [familiares](const Programa &) {
                      db::Recordset rs = Leer(familiares);
                      // The added child takes NroDocumento 40000003, which repeats neither seeded
                      // number.
                      rs.AddNew();
                      rs.SetValue("CUILTitular", Cuil(1));
                      rs.SetValue("idTipoDocumento", "96");
                      rs.SetValue("NroDocumento", 40000003);
                      rs.SetValue("Nombre", "HIJO TRES");
                      rs.SetValue("idParentesco", 3);
                      rs.SetValue("FechaNacimiento", QDate(2015, 3, 4));
                      rs.Update();
                      return Grabar(rs);
                    },
                    {}});
  // The form's delete: the row marked deleted and written; a failed write
  // takes the mark back (the row is shown again) and the user may press
  // "Eliminar" once more.
  tabla->push_back({"FamiliarBorrado", familia, {"Familiares"},
                    [familiares](const Programa &) {
                      db::Recordset rs = Leer(familiares);
                      return std::function<Resultado()>([rs]() mutable {
                        return Correr([&] {
                          // These checks run inside the returned function, on every press. An
                          // empty recordset, or no row with 40000002, ends the call with nothing
                          // written.
                          if (rs.RecordCount() == 0) return;
                          rs.MoveFirst();
                          if (!rs.Find("NroDocumento = 40000002")) return;
                          rs.Delete();
                          try {
                            EscribirLote(gSvrDatos(), rs);
                          } catch (...) {
                            // The rethrow comes after the recordset is restored, so Correr still
                            // records the failed write.
                            rs.CancelBatch();
                            throw;
                          }
                        });
                      });
                    },
                    {}});
}

const std::vector<Operacion> &Operaciones() {
  // The table is built once, on the first call. The order of the Agregar calls fixes the order of
  // its rows, with the record operations first and the imports last.
  static const std::vector<Operacion> tabla = [] {
    std::vector<Operacion> t;
    AgregarRegistros(&t);
    AgregarDeclaraciones(&t);
    AgregarMantenimiento(&t);
    AgregarVersion(&t);
    AgregarCadena(&t);
    AgregarImportaciones(&t);
    return t;
  }();
  return tabla;
}

}  // namespace barrido
