// The record finder driven as a user drives it: incremental and filtered
// search, refused characters, Enter and Esc, the grid's keys, the row handed
// back; and the code lookup that opens it.
#include "platform/ui/Mensajes.h"
#include "shell/BuscarCodigo.h"
#include "shell/Visualite.h"
#include "shell/frmVisualite.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace db;

namespace {

Recordset Empresas() {
  Recordset r;
  r.AppendField("idEmpresa", adVarWChar, 13);
  r.AppendField("Nombre", adVarWChar, 50);
  r.Open();
  const QList<QPair<QString, QVariant>> filas = {
      {"30-00000001-1", "ZORRO SRL"},      {"30-00000002-2", "abedul sa"},
      {"30-00000003-3", "ABC"},            {"30-00000004-4", "CASA ABETO"},
      {"30-00000005-5", "AB'S BAR"},       {"30-00000006-6", Null()},
      {"30-00000007-7", "100% ALGODON"},
  };
  for (const auto &[k, n] : filas) {
    r.AddNew();
    r.SetValue(0, k);
    r.SetValue(1, n);
    r.Update();
  }
  r.UpdateBatch();
  r.MoveFirst();
  return r;
}

struct Ventana {
  explicit Ventana(QDialog *d)
      : d(d),
        clave(d->findChild<QLineEdit *>("txtClave")),
        grd(d->findChild<QTableWidget *>("Grd")),
        chkCar(d->findChild<QCheckBox *>("chkCar")),
        filtro(d->findChild<QCheckBox *>("ChkFiltro")),
        aceptar(d->findChild<QPushButton *>("Aceptar")) {}
  QStringList Claves() const {
    QStringList r;
    for (int i = 0; i < grd->rowCount(); ++i) r << grd->item(i, 0)->text();
    return r;
  }
  QString Seleccionada() const {
    const auto s = grd->selectionModel()->selectedRows();
    return s.size() == 1 ? grd->item(s.first().row(), 0)->text() : QString();
  }
  QDialog *d;
  QLineEdit *clave;
  QTableWidget *grd;
  QCheckBox *chkCar, *filtro;
  QPushButton *aceptar;
};

// Runs a finder over the companies, driven by `manejar`; returns its result.
Recordset Buscar(std::function<void(Ventana &)> manejar, Recordset origen = Empresas()) {
  ui::prueba::SiguienteDialogo([manejar](QDialog *d) {
    Ventana v(d);
    manejar(v);
  });
  Visualite vis;
  vis.Origen = origen;
  vis.ClavePrincipal = "idEmpresa";
  vis.ClavedeBusqueda = "Nombre";
  vis.Titulo = "Empresas";
  return vis.Visualizar();
}

QString ClaveDe(Recordset r) {
  if (r.FieldIndex("idEmpresa") < 0 || r.RecordCount() == 0) return "-";
  r.MoveFirst();
  return r.Value("idEmpresa").toString();
}

}  // namespace

TEST(Visualite, ListaInicialOrdenadaYTitulo) {
  Recordset origen = Empresas();
  origen.MoveLast();
  const qint64 marca = origen.Bookmark();
  const Recordset r = Buscar(
      [](Ventana &v) {
        EXPECT_EQ(v.d->windowTitle(), "Buscando Empresas");
        // Every row, by name; the row without a name first.
        EXPECT_EQ(v.Claves(), (QStringList{"30-00000006-6", "30-00000007-7", "30-00000005-5",
                                           "30-00000003-3", "30-00000002-2", "30-00000004-4",
                                           "30-00000001-1"}));
        EXPECT_EQ(v.Seleccionada(), "30-00000006-6");
        EXPECT_TRUE(v.chkCar->isChecked());
        EXPECT_TRUE(v.chkCar->isEnabled());
        EXPECT_FALSE(v.filtro->isChecked());
        EXPECT_EQ(v.grd->horizontalHeaderItem(1)->text(), "Nombre");
        // 125 twips a character of the key (13) plus 50; 125 a character of the name.
        EXPECT_EQ(v.grd->columnWidth(0), 112);
        EXPECT_EQ(v.grd->columnWidth(1), 417);
        QTest::keyClick(v.d, Qt::Key_Escape);
      },
      origen);
  // Cancelled: an empty recordset with the one column Cancelo.
  ASSERT_EQ(r.FieldCount(), 1);
  EXPECT_EQ(r.FieldDef(0).Name, "Cancelo");
  EXPECT_EQ(r.FieldDef(0).DefinedSize, 2);
  EXPECT_EQ(r.RecordCount(), 0);
  // The caller's rows were neither moved nor changed.
  EXPECT_EQ(origen.Bookmark(), marca);
  EXPECT_EQ(origen.RecordCount(), 7);
}

TEST(Visualite, IncrementalAByEnterDevuelveLaFila) {
  const Recordset r = Buscar([](Ventana &v) {
    QTest::keyClicks(v.clave, "a");
    EXPECT_EQ(v.clave->text(), "A");
    EXPECT_EQ(v.Claves(), (QStringList{"30-00000005-5", "30-00000003-3", "30-00000002-2"}));
    QTest::keyClicks(v.clave, "b");
    EXPECT_EQ(v.clave->text(), "AB");
    // Starts with AB, in any case; rows that hold AB further on are out.
    EXPECT_EQ(v.Claves(), (QStringList{"30-00000005-5", "30-00000003-3", "30-00000002-2"}));
    EXPECT_EQ(v.Seleccionada(), "30-00000005-5");
    QTest::keyClicks(v.clave, "e");
    EXPECT_EQ(v.Claves(), (QStringList{"30-00000002-2"}));
    EXPECT_EQ(v.Seleccionada(), "30-00000002-2");
    QTest::keyClick(v.clave, Qt::Key_Return);
    EXPECT_FALSE(v.d->isVisible());
  });
  ASSERT_EQ(r.RecordCount(), 1);
  EXPECT_EQ(ClaveDe(r), "30-00000002-2");
  EXPECT_EQ(r.Value("Nombre").toString(), "abedul sa");
  EXPECT_EQ(r.PendingCount(), 0);
}

TEST(Visualite, FiltroBuscaSoloConEnterYEnCualquierParte) {
  const Recordset r = Buscar([](Ventana &v) {
    QTest::mouseClick(v.filtro, Qt::LeftButton);
    EXPECT_TRUE(v.filtro->isChecked());
    EXPECT_FALSE(v.chkCar->isChecked());
    EXPECT_FALSE(v.chkCar->isEnabled());
    QTest::keyClicks(v.clave, "abe");
    EXPECT_EQ(v.Claves().size(), 7);  // nothing happens until Enter
    QTest::keyClick(v.clave, Qt::Key_Return);
    EXPECT_TRUE(v.d->isVisible());  // Enter searched, it did not accept
    EXPECT_EQ(v.Claves(), (QStringList{"30-00000002-2", "30-00000004-4"}));
    // Unticking turns incremental search on again, without searching.
    QTest::mouseClick(v.filtro, Qt::LeftButton);
    EXPECT_TRUE(v.chkCar->isChecked());
    EXPECT_TRUE(v.chkCar->isEnabled());
    EXPECT_EQ(v.Claves().size(), 2);
    v.grd->setCurrentCell(1, 0);
    v.grd->selectRow(1);
    QTest::mouseClick(v.aceptar, Qt::LeftButton);
  });
  EXPECT_EQ(ClaveDe(r), "30-00000004-4");
}

TEST(Visualite, CaracteresRechazadosYComillasComoDatos) {
  const Recordset r = Buscar([](Ventana &v) {
    QTest::keyClicks(v.clave, "'%#[]{}&?!");
    EXPECT_EQ(v.clave->text(), "");
    EXPECT_EQ(v.Claves().size(), 7);
    // A pasted text loses the same characters.
    v.clave->setFocus();
    v.clave->insert("ab's");
    EXPECT_EQ(v.clave->text(), "ABS");
    v.clave->clear();
    // The rows' own quotes and percent signs are plain data.
    QTest::keyClicks(v.clave, "100");
    EXPECT_EQ(v.Claves(), (QStringList{"30-00000007-7"}));
    QTest::keyClicks(v.clave, "% ALG");  // the percent sign cannot be typed
    EXPECT_EQ(v.clave->text(), "100 ALG");
    EXPECT_TRUE(v.Claves().isEmpty());
    // An empty list: Enter and Aceptar leave the window open; Esc cancels.
    QTest::keyClick(v.clave, Qt::Key_Return);
    QTest::mouseClick(v.aceptar, Qt::LeftButton);
    EXPECT_TRUE(v.d->isVisible());
    QTest::keyClick(v.clave, Qt::Key_Escape);
    EXPECT_FALSE(v.d->isVisible());
  });
  EXPECT_EQ(r.RecordCount(), 0);
  EXPECT_EQ(r.FieldDef(0).Name, "Cancelo");
}

TEST(Visualite, TeclasDeLaGrillaYDobleClic) {
  const Recordset r = Buscar([](Ventana &v) {
    QTest::keyClicks(v.clave, "C");
    EXPECT_EQ(v.Claves(), (QStringList{"30-00000004-4"}));
    v.clave->clear();
    QTest::keyClick(v.clave, Qt::Key_Backspace);  // a key released searches again
    EXPECT_EQ(v.Claves().size(), 7);
    // Up goes to the list; a letter typed there goes back to the box.
    QTest::keyClick(v.clave, Qt::Key_Up);
    EXPECT_TRUE(v.grd->hasFocus() || QApplication::focusWidget() == v.grd);
    QTest::keyClick(v.grd, Qt::Key_Down);
    QTest::keyClick(v.grd, Qt::Key_Z);
    EXPECT_EQ(v.clave->text(), "Z");
    EXPECT_EQ(QApplication::focusWidget(), v.clave);
    EXPECT_EQ(v.Claves(), (QStringList{"30-00000001-1"}));
    v.grd->setFocus();
    QTest::keyClick(v.grd, Qt::Key_Backspace);
    EXPECT_EQ(v.clave->text(), "");
    EXPECT_EQ(v.Claves().size(), 7);
    const QRect celda = v.grd->visualItemRect(v.grd->item(4, 1));
    QTest::mouseClick(v.grd->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::mouseDClick(v.grd->viewport(), Qt::LeftButton, {}, celda.center());
  });
  EXPECT_EQ(ClaveDe(r), "30-00000002-2");
}

// Enter on a button that has the focus presses it.
TEST(Visualite, IntroSobreUnBotonLoPulsa) {
  const Recordset elegido = Buscar([](Ventana &v) {
    QTest::keyClicks(v.clave, "Z");
    v.aceptar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(v.aceptar, Qt::Key_Return);
    EXPECT_FALSE(v.d->isVisible());
  });
  EXPECT_EQ(ClaveDe(elegido), "30-00000001-1");

  const Recordset cancelado = Buscar([](Ventana &v) {
    auto *cancelar = v.d->findChild<QPushButton *>("Cancelar");
    cancelar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cancelar, Qt::Key_Enter);
    EXPECT_FALSE(v.d->isVisible());
  });
  EXPECT_EQ(cancelado.FieldDef(0).Name, "Cancelo");
  EXPECT_EQ(cancelado.RecordCount(), 0);
}

TEST(Visualite, CerrarLaVentanaEsCancelar) {
  const Recordset r = Buscar([](Ventana &v) { v.d->close(); });
  EXPECT_EQ(r.FieldDef(0).Name, "Cancelo");
  EXPECT_EQ(r.RecordCount(), 0);
}

TEST(BuscarCodigo, CodigoExistenteNoAbreElBuscador) {
  Recordset obras;
  obras.AppendField("idObraSocial", adVarWChar, 6);
  obras.AppendField("Descripcion", adVarWChar, 60);
  obras.Open();
  for (const auto &[k, d] : QList<QPair<QString, QString>>{{"104356", "OBRA PROPIA"},
                                                           {"126205", "OTRA OBRA"}}) {
    obras.AddNew();
    obras.SetValue(0, k);
    obras.SetValue(1, d);
    obras.Update();
  }
  obras.UpdateBatch();
  ui::prueba::Limpiar();
  // No dialog handler queued: had the finder opened, it would have come back
  // cancelled.
  const CodigoBuscado r = BuscarCodigo("104356", obras, "idObraSocial", "Descripcion",
                                       "Selecionar Obra Social", true);
  EXPECT_EQ(r[0].toString(), "104356");
  EXPECT_EQ(r[1].toString(), "OBRA PROPIA");

  QString titulo;
  ui::prueba::SiguienteDialogo([&](QDialog *d) {
    titulo = d->windowTitle();
    Ventana v(d);
    QTest::keyClicks(v.clave, "OTRA");
    QTest::keyClick(v.clave, Qt::Key_Return);
  });
  const CodigoBuscado elegido = BuscarCodigo("999", obras, "idObraSocial", "Descripcion",
                                             "Selecionar Obra Social", true);
  EXPECT_EQ(titulo, "Buscando Selecionar Obra Social");
  EXPECT_EQ(elegido[0].toString(), "126205");  // the chosen row's code, not the typed one
  EXPECT_EQ(elegido[1].toString(), "OTRA OBRA");
}

TEST(BuscarCodigo, ClaveNumericaYCancelacion) {
  Recordset estados;
  estados.AppendField("idEstadoCivil", adSmallInt);
  estados.AppendField("Nombre", adVarWChar, 30);
  estados.Open();
  for (int i = 1; i <= 3; ++i) {
    estados.AddNew();
    estados.SetValue(0, i);
    estados.SetValue(1, QStringList{"SOLTERO", "CASADO", "VIUDO"}[i - 1]);
    estados.Update();
  }
  estados.UpdateBatch();
  const CodigoBuscado dos =
      BuscarCodigo("2", estados, "idEstadoCivil", "Nombre", "Selecionar Estado Civil", false);
  EXPECT_EQ(dos[0].toString(), "2");
  EXPECT_EQ(dos[1].toString(), "CASADO");

  // An empty code, or one that is no number, opens the finder; cancelled, it
  // gives two Nulls.
  for (const QString &codigo : {QString(), QString("2x"), QString("7"), QString("'")}) {
    bool abierto = false;
    ui::prueba::SiguienteDialogo([&](QDialog *d) {
      abierto = true;
      Ventana v(d);
      QTest::mouseClick(d->findChild<QPushButton *>("Cancelar"), Qt::LeftButton);
    });
    const CodigoBuscado r =
        BuscarCodigo(codigo, estados, "idEstadoCivil", "Nombre", "Selecionar Estado Civil", false);
    EXPECT_TRUE(abierto) << codigo.toStdString();
    EXPECT_TRUE(IsNull(r[0]) && IsNull(r[1])) << codigo.toStdString();
  }
  // Accepting a row gives its numeric key.
  ui::prueba::SiguienteDialogo([](QDialog *d) {
    Ventana v(d);
    QTest::keyClicks(v.clave, "V");
    QTest::keyClick(v.clave, Qt::Key_Return);
  });
  const CodigoBuscado viudo =
      BuscarCodigo("", estados, "idEstadoCivil", "Nombre", "Selecionar Estado Civil", false);
  EXPECT_EQ(viudo[0].toInt(), 3);
  EXPECT_EQ(viudo[1].toString(), "VIUDO");
}
