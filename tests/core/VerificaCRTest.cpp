// The short-date format: the order of the attempts and what is written,
// over a fake platform, then over the program's own regional settings.
#include "core/VerificaCR.h"
#include "platform/settings/RegistroConfig.h"
#include "tests/support/Prueba.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A platform whose answers the test sets and whose calls it records.
class Falso : public VerificaCR {
 public:
  QString locale, registro;
  QStringList aceptaLocale;      // patterns the locale takes
  bool aceptaRegistro = true;
  QStringList llamadas;          // what was asked, in order
  int avisos = 0;

  using VerificaCR::NormalizePattern;
  using VerificaCR::SwapYearToken;

 protected:
  QString LeerPatronLocale() override {
    llamadas << "leer locale";
    return locale;
  }
  bool FijarPatronLocale(const QString &p) override {
    llamadas << "locale " + p;
    if (!aceptaLocale.contains(p)) return false;
    locale = p;
    return true;
  }
  QString LeerPatronRegistro() override {
    llamadas << "leer registro";
    return registro;
  }
  bool GrabarPatronRegistro(const QString &p) override {
    llamadas << "registro " + p;
    if (!aceptaRegistro) return false;
    registro = p;
    return true;
  }
  void AvisarCambio() override { ++avisos; }
};

TEST(VerificaCR, PatronYaVigenteNoEscribeNada) {
  for (const QString p : {"dd/MM/yyyy", "dd/MM/aaaa", "DD/MM/YYYY"}) {
    Falso f;
    f.locale = p;
    f.registro = "M/d/yy";
    EXPECT_TRUE(f.LocalePush("dd/MM/yyyy")) << p.toStdString();
    EXPECT_EQ(f.llamadas.filter(QRegularExpression("^(locale|registro) ")).size(), 0);
    EXPECT_EQ(f.avisos, 0);
  }
}

TEST(VerificaCR, BastaConElRegistro) {
  Falso f;
  f.locale = "d/M/yyyy";
  f.registro = "dd/MM/yyyy";
  EXPECT_TRUE(f.LocalePush("dd/MM/yyyy"));
  EXPECT_EQ(f.llamadas, QStringList({"leer locale", "leer locale", "leer registro"}));
  EXPECT_EQ(f.avisos, 0);
}

TEST(VerificaCR, IntentosEnOrden) {
  struct Caso {
    QStringList aceptaLocale;
    bool aceptaRegistro;
    bool resultado;
    QStringList escrituras;
    int avisos;
  };
  const QList<Caso> casos = {
      // The locale takes the pattern: announced.
      {{"dd/MM/yyyy"}, true, true, {"locale dd/MM/yyyy"}, 1},
      // The locale takes only the Spanish year token.
      {{"dd/MM/aaaa"}, true, true, {"locale dd/MM/yyyy", "locale dd/MM/aaaa"}, 1},
      // The locale refuses both: the registry.
      {{}, true, true, {"locale dd/MM/yyyy", "locale dd/MM/aaaa", "registro dd/MM/yyyy"}, 1},
      // Everything refused: false and nothing announced.
      {{},
       false,
       false,
       {"locale dd/MM/yyyy", "locale dd/MM/aaaa", "registro dd/MM/yyyy", "registro dd/MM/aaaa"},
       0},
  };
  for (const Caso &c : casos) {
    Falso f;
    f.locale = f.registro = "MM/dd/yyyy";
    f.aceptaLocale = c.aceptaLocale;
    f.aceptaRegistro = c.aceptaRegistro;
    EXPECT_EQ(f.LocalePush("dd/MM/yyyy"), c.resultado);
    EXPECT_EQ(f.llamadas.filter(QRegularExpression("^(locale|registro) ")), c.escrituras);
    EXPECT_EQ(f.avisos, c.avisos);
    // After a push that worked, a second one answers at once, reading
    // nothing; after one that failed, it tries again.
    f.llamadas.clear();
    EXPECT_EQ(f.LocalePush("dd/MM/yyyy"), c.resultado);
    EXPECT_EQ(f.llamadas.isEmpty(), c.resultado);
  }
}

TEST(VerificaCR, PopDevuelveElPatronGuardado) {
  Falso f;
  f.locale = f.registro = "MM/dd/yyyy";
  f.aceptaLocale = {"dd/MM/yyyy", "MM/dd/yyyy"};
  ASSERT_TRUE(f.LocalePush("dd/MM/yyyy"));
  EXPECT_EQ(f.locale, "dd/MM/yyyy");
  f.LocalePop();
  EXPECT_EQ(f.locale, "MM/dd/yyyy");
  f.llamadas.clear();
  f.LocalePop();  // nothing saved any more
  EXPECT_TRUE(f.llamadas.isEmpty());
}

TEST(VerificaCR, FichaDeAnio) {
  EXPECT_EQ(Falso::SwapYearToken("dd/MM/yyyy"), "dd/MM/aaaa");
  EXPECT_EQ(Falso::SwapYearToken("dd/MM/AAAA"), "dd/MM/yyyy");
  EXPECT_EQ(Falso::SwapYearToken("dd/MM/yy"), "dd/MM/yy");
  EXPECT_EQ(Falso::NormalizePattern("DD/MM/AAAA"), Falso::NormalizePattern("dd/MM/yyyy"));
  EXPECT_NE(Falso::NormalizePattern("d/M/yyyy"), Falso::NormalizePattern("dd/MM/yyyy"));
  EXPECT_EQ(PatronParaQt("DD/MM/AAAA"), "dd/MM/yyyy");
  EXPECT_TRUE(PatronFechaValido("dd/MM/yyyy"));
  EXPECT_TRUE(PatronFechaValido("d/M/yy"));
  EXPECT_FALSE(PatronFechaValido("dd/MM/aaaa"));
  EXPECT_FALSE(PatronFechaValido("dd/mm/yyyy"));  // minutes, not months
  EXPECT_FALSE(PatronFechaValido(""));
}

// Over the program's own regional settings, in a temporary settings folder.
TEST(VerificaCR, ConfiguracionPropiaDelPrograma) {
  prueba::CarpetaTemporal config;
  RegistroConfig::FijarCarpeta(config.ruta());
  OlvidarFormatoFechaCorta();
  int avisos = 0;
  InstalarAvisoCambioRegional([&] { ++avisos; });

  // A stored pattern that Qt cannot use as it is written is read in Qt's terms.
  ASSERT_TRUE(gRegistroConfig().GrabarValorRegistro(HKEY_CURRENT_USER, kClaveInternacional,
                                                    kValorFechaCorta, "MM/dd/aaaa"));
  EXPECT_EQ(FormatoFechaCorta(), "MM/dd/yyyy");
  {
    VerificaCR v;
    EXPECT_EQ(v.ReadShortDateFromAPI(), "MM/dd/yyyy");
    EXPECT_EQ(v.ReadShortDateFromReg(), "MM/dd/aaaa");
    EXPECT_TRUE(v.LocalePush("dd/MM/yyyy"));
  }
  EXPECT_EQ(FormatoFechaCorta(), "dd/MM/yyyy");
  EXPECT_EQ(QDate(2024, 3, 5).toString(FormatoFechaCorta()), "05/03/2024");
  EXPECT_EQ(avisos, 1);

  // The next run finds it in force and writes nothing.
  OlvidarFormatoFechaCorta();
  EXPECT_EQ(FormatoFechaCorta(), "dd/MM/yyyy");
  {
    VerificaCR v;
    EXPECT_TRUE(v.LocalePush("dd/MM/yyyy"));
  }
  EXPECT_EQ(avisos, 1);

  InstalarAvisoCambioRegional(nullptr);
  RegistroConfig::FijarCarpeta(QString());
  OlvidarFormatoFechaCorta();
}

}  // namespace
