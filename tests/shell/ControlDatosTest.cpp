// The record forms' data control on its own, without a form: what it stores
// from each kind of data control is what the table keeps and what it shows
// again once the row is read back.
#include "core/SvrDatos.h"
#include "core/Transaccion.h"
#include "platform/db/Conexion.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "shell/ControlDatos.h"
#include "tests/support/Prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace db;

namespace {

// A key, a note, an amount with two decimals, a coded drop-down list, a date
// and a mark, bound as a form binds them.
struct Controles {
  Controles() {
    id = new DrakmorText(&padre);
    nota = new DrakmorText(&padre);
    importe = new DrakmorText(&padre);
    importe->setDecimales(2);
    codigo = new QComboBox(&padre);
    codigo->addItems({"CERO", "UNO", "DOS"});
    fecha = new DrakmorFecha(&padre);
    marca = new QCheckBox(&padre);
    datos.Enlazar(id, "id");
    datos.Enlazar(nota, "Nota");
    datos.Enlazar(importe, "Importe");
    datos.Enlazar(codigo, "Codigo");
    datos.Enlazar(fecha, "Fecha");
    datos.Enlazar(marca, "Marca");
    datos.Abrir(gSvrDatos().ObtenerRecordset("SELECT * FROM Prueba ORDER BY id", false, adCmdText));
    datos.Mostrar();
  }
  // What each control shows, in binding order.
  QStringList Estado() const {
    return {id->Text(),    nota->Text(),  importe->Text(), QString::number(codigo->currentIndex()),
            fecha->Text(), marca->isChecked() ? "1" : "0"};
  }

  QWidget padre;
  DrakmorText *id, *nota, *importe;
  QComboBox *codigo;
  DrakmorFecha *fecha;
  QCheckBox *marca;
  ControlDatos datos;
};

class ControlDatosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = carpeta.archivo("datos.mdb");
    prueba::CrearBase(base, R"(
CREATE TABLE Prueba (id TEXT PRIMARY KEY, Nota TEXT, Importe REAL, Codigo INTEGER, Fecha DATE,
                     Marca INTEGER);
)");
    gSvrDatos().Desconectar();
    gSvrDatos().cConexion = prueba::CadenaPara(base);
  }
  void TearDown() override { gSvrDatos().Desconectar(); }

  // The stored row, read on a connection of its own.
  QStringList Fila(const QString &id) {
    Conexion cx;
    cx.Open(prueba::CadenaPara(base));
    Comando c;
    c.ActiveConnection = &cx;
    c.CommandText = "SELECT quote(Nota), quote(Importe), quote(Codigo), quote(Fecha), quote(Marca) "
                    "FROM Prueba WHERE id = '" + id + "'";
    Recordset r = c.Open();
    if (r.RecordCount() == 0) return {};
    QStringList fila;
    for (int i = 0; i < 5; ++i) fila << r.Value(i).toString();
    return fila;
  }

  prueba::CarpetaTemporal carpeta;
  QString base;
};

}  // namespace

// A row typed into each kind of control, and one left empty but for its key:
// the table keeps typed values (a number with a decimal point, a date, a
// code, a mark) and nothing for an empty box, and the row read back shows
// exactly what was typed.
TEST_F(ControlDatosTest, LoQueGuardaSeMuestraIgualAlLeerlo) {
  struct Caso {
    const char *id;
    const char *nota, *importe, *fecha;  // typed
    int codigo;
    bool marca;
    QStringList guardada;  // Nota, Importe, Codigo, Fecha, Marca as stored
    QStringList mostrada;  // id, Nota, Importe, Codigo, Fecha, Marca as shown again
  };
  const Caso casos[] = {
      {"LLENA", "UNA NOTA", "1234,5", "15032024", 2, true,
       {"'UNA NOTA'", "1234.5", "2", "'2024-03-15'", "1"},
       {"LLENA", "UNA NOTA", "1234,50", "2", "15/03/2024", "1"}},
      {"VACIA", "", "", "", 0, false,
       {"NULL", "NULL", "0", "'1901-01-01'", "0"},
       {"VACIA", "", "", "0", "01/01/1901", "0"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.id);
    {
      Controles escritos;
      escritos.datos.Agregar();
      escritos.datos.Mostrar();
      QTest::keyClicks(escritos.id, c.id);
      QTest::keyClicks(escritos.nota, c.nota);
      QTest::keyClicks(escritos.importe, c.importe);
      QTest::keyClicks(escritos.fecha, c.fecha);
      escritos.codigo->setCurrentIndex(c.codigo);
      escritos.marca->setChecked(c.marca);
      escritos.datos.Guardar(true);
      EscribirLote(gSvrDatos(), escritos.datos.Lista());
    }
    EXPECT_EQ(Fila(c.id), c.guardada);

    Controles leidos;
    ASSERT_TRUE(leidos.datos.Buscar("id", c.id));
    leidos.datos.Mostrar();
    EXPECT_EQ(leidos.Estado(), c.mostrada);
  }
}
