// The shared routines: check digits, number texts, copies, dates, keys.
#include "core/Library.h"
#include "platform/ui/Teclas.h"
#include "tests/support/Prueba.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace db;

TEST(Library, VerificarDigitoCuit) {
  const QList<QPair<QVariant, bool>> casos = {
      {QString("30-10000001-2"), true},
      {QString("30-10000001-3"), false},
      {QString("09-10000001-2"), false},   // below 10
      {QString("30-10000002-0"), true},    // remainder 0: check digit 0
      {QString("30-10000008-0"), false},   // remainder 1: never valid
      {QString("30-10000008-1"), false},
      {QString("30-70418263-1"), true},
      {QString("20-12345678-6"), true},
      {QString("30-10000001-2 "), false},  // twelve... or more characters
      {QString("3010000001-2"), false},
      {QString("30-1000000A-2"), false},   // letters are not digits
      {QString("3A-10000001-2"), false},
      {QString("30 10000001 2"), false},
      {QString(""), false},
      {Null(), false},
      {QVariant(), false},
  };
  for (const auto &[v, ok] : casos) EXPECT_EQ(VerificarDigitoCuit(v), ok) << v.toString().toStdString();
}

TEST(Library, TextosDeNumeros) {
  EXPECT_EQ(CompletarCeros(7, 2), "07");
  EXPECT_EQ(CompletarCeros(123, 2), "123");
  EXPECT_EQ(CompletarCeros(QString("abc"), 4), "0000");
  EXPECT_EQ(CompletarCeros(QString("001900000000").toDouble(), 12), "001900000000");
  EXPECT_EQ(CompletarCeros(12.5, 6), "0012.5");
  EXPECT_EQ(NumeroConPunto(Null()), "0.00");
  EXPECT_EQ(NumeroConPunto(QString("   ")), "0.00");
  EXPECT_EQ(NumeroConPunto(QString("12,50")), "12.50");
  EXPECT_EQ(NumeroConPunto(QString("012,67")), "012.67");
  EXPECT_EQ(NumeroConPunto(0), "0");
  EXPECT_EQ(NumeroConPunto(12.5), "12.5");
}

TEST(Library, ValidarFecha) {
  EXPECT_EQ(ValidarFecha(QString("31/12/2020")), "31/12/2020");
  EXPECT_EQ(ValidarFecha(QString("15/06/1900")), "01/01/1901");
  EXPECT_EQ(ValidarFecha(QString("01/01/3000")), "01/01/1901");
  EXPECT_EQ(ValidarFecha(QString("31/02/2020")), "01/01/1901");
  EXPECT_EQ(ValidarFecha(QString("no es fecha")), "01/01/1901");
  EXPECT_EQ(ValidarFecha(Null()), "01/01/1901");
}

TEST(Library, CopiasDeRecordsets) {
  Recordset origen;
  for (int i = 0; i < 24; ++i) origen.AppendField(QString("C%1").arg(i), i == 1 ? adVarWChar : adInteger, i == 1 ? 40 : 0);
  origen.Open();
  EXPECT_EQ(CopiarDosCampos(origen.Clone(), "C0", "C1").RecordCount(), 0);
  for (int r = 0; r < 3; ++r) {
    origen.AddNew();
    for (int i = 0; i < 24; ++i) origen.SetValue(i, i == 1 ? QVariant(QString("Nombre %1").arg(r)) : QVariant(r * 100 + i));
    origen.Update();
  }
  Recordset dos = CopiarDosCampos(origen.Clone(), "C0", "C1");
  EXPECT_EQ(dos.FieldCount(), 2);
  EXPECT_EQ(dos.RecordCount(), 3);
  EXPECT_EQ(dos.FieldDef(1).DefinedSize, 40);
  EXPECT_EQ(dos.PendingCount(), 0);
  dos.MoveLast();
  EXPECT_EQ(dos["C1"].toString(), "Nombre 2");
  EXPECT_THROW(CopiarDosCampos(origen.Clone(), "C0", "NoEsta"), DbError);

  origen.SetAbsolutePosition(2);
  Recordset uno = CopiarRegistro(origen, 3);
  EXPECT_EQ(uno.FieldCount(), 3);
  EXPECT_EQ(uno.RecordCount(), 1);
  EXPECT_EQ(uno["C2"].toInt(), 102);
  EXPECT_EQ(CopiarRegistro(origen, 0).FieldCount(), 24);
}

TEST(Library, ArchivosYCarpetaTemporal) {
  prueba::CarpetaTemporal dir;
  EXPECT_FALSE(ExisteArchivo(""));
  EXPECT_FALSE(ExisteArchivo(dir.ruta()));
  EXPECT_FALSE(ExisteArchivo(dir.archivo("no")));
  QFile f(dir.archivo("si.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_TRUE(ExisteArchivo(dir.archivo("si.txt")));

  const QByteArray antes = qgetenv("temp");
  qunsetenv("temp");
  EXPECT_FALSE(DirectorioTemporal().isEmpty());
  qputenv("temp", dir.ruta().toUtf8());
  EXPECT_EQ(DirectorioTemporal(), QDir(dir.ruta()).canonicalPath());
  qputenv("temp", "/no/existe/esta/carpeta");
  EXPECT_FALSE(DirectorioTemporal().isEmpty());
  if (antes.isEmpty()) qunsetenv("temp");
  else qputenv("temp", antes);
}

TEST(Library, MostrarEstadoLlegaAlReceptor) {
  QString recibido;
  MostrarEstado("sin receptor");
  InstalarReceptorEstado([&](const QString &t) { recibido = t; });
  MostrarEstado("Listo...");
  EXPECT_EQ(recibido, "Listo...");
  InstalarReceptorEstado(nullptr);
}

TEST(Library, TeclaComoTabMueveElFoco) {
  QWidget w;
  auto *l = new QVBoxLayout(&w);
  auto *a = new QLineEdit(&w), *b = new QLineEdit(&w), *c = new QLineEdit(&w);
  l->addWidget(a);
  l->addWidget(b);
  l->addWidget(c);
  w.show();
  QApplication::setActiveWindow(&w);
  a->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(TeclaComoTab(65), 65);
  EXPECT_EQ(QApplication::focusWidget(), a);
  EXPECT_EQ(TeclaComoTab(13), 0);
  EXPECT_EQ(QApplication::focusWidget(), b);
  EXPECT_EQ(TeclaComoTab(40), 0);
  EXPECT_EQ(QApplication::focusWidget(), c);
  EXPECT_EQ(TeclaComoTab(38), 0);
  EXPECT_EQ(QApplication::focusWidget(), b);
}
