// The web-service client against a fake server on 127.0.0.1: reachability,
// the envelopes posted, the version check and its notices, the interest
// refresh, time limits, answers that never end, and the menu item while a
// check waits. The deadlines run on a clock the tests move (RelojManual): a
// request that ends before the clock moved did not end by its deadline.
#include "ServidorPrueba.h"
#include "BasesViejas.h"
#include "core/Arranque.h"
#include "core/Entorno.h"
#include "core/Inicio.h"
#include "core/ServicioWeb.h"
#include "core/SvrDatos.h"
#include "core/XmlRecordset.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/Mensajes.h"
#include "shell/EsperaVersion.h"
#include "shell/FrmMain.h"
#include "shell/Principal.h"
#include "shell/frmSplash.h"
#include "tests/support/Prueba.h"
#include "tests/support/RelojManual.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace servicioweb;
using prueba::PedidoHttp;
using prueba::RespuestaHttp;

namespace {

constexpr const char *kEspacio = "http://prueba.invalid/Webservices";

QByteArray Respuesta(const QByteArray &operacion, const QByteArray &contenido) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
         operacion + "Response xmlns=\"" + kEspacio + "\"><" + operacion + "Result>" + contenido + "</" +
         operacion + "Result></" + operacion + "Response></soap:Body></soap:Envelope>";
}

// A data set of rate rows (Id, from, to, monthly, daily).
QByteArray Tasas(const QList<QStringList> &filas) {
  QByteArray t = "<xs:schema id=\"NewDataSet\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>"
                 "<diffgr:diffgram xmlns:diffgr=\"urn:schemas-microsoft-com:xml-diffgram-v1\"><NewDataSet xmlns=\"\">";
  for (const QStringList &f : filas)
    t += "<Table><Id>" + f[0].toUtf8() + "</Id><FechaDesde>" + f[1].toUtf8() + "</FechaDesde><FechaHasta>" +
         f[2].toUtf8() + "</FechaHasta><PorcentajeMensual>" + f[3].toUtf8() +
         "</PorcentajeMensual><PorcentajeDia>" + f[4].toUtf8() + "</PorcentajeDia></Table>";
  return Respuesta("Intereses", t + "</NewDataSet></diffgr:diffgram>");
}

// Waits until the update check and the interest refresh under way ended.
bool Terminaron(int ms = 10000) {
  return QTest::qWaitFor([] { return !ConsultasEnCurso(); }, ms);
}

class ServicioWebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegistroConfig::FijarCarpeta(config.ruta());
    Ganchos() = GanchosPrograma();
    ui::prueba::Limpiar();
    FijarEsperaPost(3000);
    FijarEsperaDelMenu(EsperaVersionDelMenu);  // the main window's, as the program installs it
    ASSERT_EQ(Main(programa.ruta()), FinInicio::Listo);  // Entorno and the interest table
    gEntorno().Version = "000300080005";
  }
  void TearDown() override {
    // A request a failed test left under way does not reach the next test.
    CancelarConsulta();
    EXPECT_TRUE(Terminaron());
    FijarEsperaPost(30000);
    FijarEsperaAlcance(10000);
    FijarEsperaDelMenu(nullptr);
    gSvrDatos().Desconectar();
    RegistroConfig::FijarCarpeta(QString());
  }
  void Configurar(const QString &base) {
    Direcciones(base.isEmpty() ? QString() : base + "/tarvinews/service.asmx",
                base.isEmpty() ? QString() : base + "/version/tarvinews/service.asmx");
  }
  // The endpoint and the version-check page as given.
  void Direcciones(const QString &servicio, const QString &paginaVersion) {
    auto grabar = [](const char *n, const QString &v) {
      gRegistroConfig().GrabarValorRegistro(HKEY_LOCAL_MACHINE, "software\\Drakmor\\DJK001", n, v);
    };
    grabar(kOpcionServicio, servicio);
    grabar(kOpcionEspacioServicio, kEspacio);
    grabar(kOpcionPaginaVersion, paginaVersion);
    grabar(kOpcionSitioWeb, "www.prueba.invalid");
  }
  QStringList Intereses() {
    QStringList filas;
    db::Recordset rs = prueba::Leer(programa.archivo("DBTarvine.mdb"), "SELECT * FROM Interes ORDER BY rowid");
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
      filas << QStringList{rs.Value(0).toString(), rs.Value(1).toDate().toString("yyyy-MM-dd"),
                           rs.Value(2).toDate().toString("yyyy-MM-dd"), rs.Value(3).toString(), rs.Value(4).toString()}
                   .join(' ');
    return filas;
  }

  // Process the events until nothing more happens for now (the requests
  // under way wait on the clock or on the server).
  static void Procesar() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }

  prueba::CarpetaTemporal config;
  prueba::CarpetaPrograma programa;
  prueba::RelojManual reloj;
};

TEST_F(ServicioWebTest, AlcanzableSoloConEstado2xxO405DentroDelPlazo) {
  prueba::ServidorPrueba s([](const PedidoHttp &p) {
    RespuestaHttp r;
    r.callar = p.ruta == "/callar";
    r.estado = p.ruta.mid(1).toInt();
    return r;
  });
  struct Caso {
    QString direccion;
    bool alcanzable;
    bool porPlazo = false;  // only the half-second deadline ends it
  };
  const QList<Caso> casos = {
      {s.Base() + "/200", true},  {s.Base() + "/204", true},   {s.Base() + "/405", true},
      {s.Base() + "/404", false}, {s.Base() + "/500", false},  {s.Base() + "/callar", false, true},
      {QString("http://127.0.0.1:%1/").arg(prueba::ServidorPrueba::PuertoCerrado()), false},
      {"no es una dirección", false},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.direccion.toStdString());
    const qint64 antes = reloj.Ahora();
    const qsizetype pedidos = s.Pedidos().size();
    // The deadline passes once the server holds the request; short of it
    // the silent server would hold the call for ever.
    int alarmas = -1;  // set on the clock while the server holds the request
    if (c.porPlazo) {
      reloj.Cuando([&, pedidos] { return s.Pedidos().size() > pedidos; },
                   [&] {
                     alarmas = reloj.Pendientes();
                     reloj.Avanzar(499);
                   });
      reloj.Cuando([&, antes] { return reloj.Ahora() == antes + 499; }, [&] { reloj.Avanzar(1); });
    }
    EXPECT_EQ(ExisteServicio(c.direccion, 0.5), c.alcanzable);
    reloj.DejarDeVigilar();
    EXPECT_EQ(reloj.Ahora() - antes, c.porPlazo ? 500 : 0) << "ended by the deadline, and only by it";
    if (c.porPlazo) {
      EXPECT_EQ(alarmas, 1) << "the deadline is on the program's clock";
    }
    EXPECT_EQ(reloj.Pendientes(), 0);
  }
  for (const PedidoHttp &p : s.Pedidos()) EXPECT_EQ(p.metodo, "HEAD");
}

TEST_F(ServicioWebTest, SinDireccionNoSePreguntaNada) {
  prueba::ServidorPrueba s([](const PedidoHttp &) { return RespuestaHttp{200, Respuesta("VersionActual", "000900000000")}; });
  Configurar(QString());
  VerificarActualizacion(false);
  ActualizarIntereses();
  ASSERT_TRUE(Terminaron());
  EXPECT_TRUE(s.Pedidos().isEmpty());
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

// Only http and https addresses are asked. An endpoint that is anything else
// is no service, as a missing one: no check starts; and a request to such an
// address ends at once with no answer and opens nothing (a file address
// naming a named pipe would hold the window thread on the pipe's open).
TEST_F(ServicioWebTest, SoloSePreguntaADireccionesHttpOHttps) {
  prueba::ServidorPrueba s([](const PedidoHttp &) { return RespuestaHttp{200, Respuesta("VersionActual", "000900000000")}; });
  const QString tuberia = config.archivo("tuberia");
  const QByteArray ruta = QFile::encodeName(tuberia);
  ASSERT_EQ(::mkfifo(ruta.constData(), 0600), 0);
  // A watch on the pipe: its open for writing returns once someone opens the
  // pipe to read, and lets that reader go. The test's own reader ends it.
  std::atomic<bool> terminar{false};
  bool abierta = false;
  std::thread vigia([&] {
    while (!terminar) {
      const int fd = ::open(ruta.constData(), O_WRONLY | O_CLOEXEC);
      if (!terminar) abierta = true;
      if (fd >= 0) ::close(fd);
    }
  });
  const QStringList antes = Intereses();
  const QStringList direcciones = {
      "file://" + tuberia,
      "ftp" + s.Base().mid(4) + "/tarvinews/service.asmx",
      "data:text/xml;base64," + QString::fromLatin1(Respuesta("VersionActual", "000900000000").toBase64()),
  };
  for (const QString &d : direcciones) {
    SCOPED_TRACE(d.toStdString());
    Direcciones(d, d);
    VerificarActualizacion(false);
    EXPECT_FALSE(ConsultasEnCurso()) << "no check started";
    ActualizarIntereses();
    ASSERT_TRUE(Terminaron());
    EXPECT_FALSE(ExisteServicio(d, 0.5));
    EXPECT_EQ(LlamarServicioTexto(d, "a", "<x/>"), QString());
    EXPECT_EQ(reloj.Ahora(), 0) << "each request ended at once";
    EXPECT_EQ(reloj.Pendientes(), 0);
  }
  terminar = true;
  const int lector = ::open(ruta.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  vigia.join();
  ::close(lector);
  EXPECT_FALSE(abierta) << "the pipe was opened";
  EXPECT_TRUE(s.Pedidos().isEmpty());
  EXPECT_EQ(Intereses(), antes);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

TEST_F(ServicioWebTest, ElPedidoDeVersionLlevaSuSobreYSusCabeceras) {
  prueba::ServidorPrueba s([](const PedidoHttp &) { return RespuestaHttp{200, Respuesta("VersionActual", "000300080005")}; });
  Configurar(s.Base());
  EXPECT_EQ(ConsultarVersionActual(), "000300080005");
  const QList<PedidoHttp> pedidos = s.Pedidos();
  ASSERT_EQ(pedidos.size(), 2);
  EXPECT_EQ(pedidos[0].metodo, "HEAD");
  EXPECT_EQ(pedidos[0].ruta, "/version/tarvinews/service.asmx?op=VersionActual");
  const PedidoHttp &post = pedidos[1];
  EXPECT_EQ(post.metodo, "POST");
  EXPECT_EQ(post.ruta, "/tarvinews/service.asmx");
  EXPECT_EQ(post.Cabecera("Content-Type"), "text/xml; charset=utf-8");
  EXPECT_EQ(post.Cabecera("SOAPAction"), QByteArray(kEspacio) + "/VersionActual");
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(post.cuerpo.constData(), size_t(post.cuerpo.size()), pugi::parse_default | pugi::parse_declaration));
  EXPECT_STREQ(doc.first_child().attribute("encoding").value(), "utf-8");
  const pugi::xml_node env = doc.child("soap12:Envelope");
  ASSERT_TRUE(env);
  EXPECT_STREQ(env.attribute("xmlns:soap12").value(), "http://www.w3.org/2003/05/soap-envelope");
  EXPECT_STREQ(env.attribute("xmlns:xsi").value(), "http://www.w3.org/2001/XMLSchema-instance");
  EXPECT_STREQ(env.attribute("xmlns:xsd").value(), "http://www.w3.org/2001/XMLSchema");
  const pugi::xml_node op = env.child("soap12:Body").child("VersionActual");
  EXPECT_STREQ(op.attribute("xmlns").value(), kEspacio);
  EXPECT_STREQ(op.child_value("valor"), "string");
}

TEST_F(ServicioWebTest, RespuestasDeVersionYLoQueSeMuestra) {
  QByteArray cuerpo;
  int estado = 200;
  prueba::ServidorPrueba s([&](const PedidoHttp &p) {
    return p.metodo == "HEAD" ? RespuestaHttp{200, {}} : RespuestaHttp{estado, cuerpo};
  });
  Configurar(s.Base());
  const QString aviso = QString(
      "Existe disponible una actualización mas reciente del Sistema Tarvine.\r\n"
      "Version:  3. 9. 12\r\n\r\n"
      "Es importante que antes de presentar o generar una DDJJ actualize el Sistema\r\n"
      "Para mas Información visite nuestro Sitio: www.prueba.invalid");
  struct Caso {
    const char *nombre;
    int estado;
    QByteArray cuerpo;
    QString alIniciar, desdeMenu;  // "" nothing shown
  };
  const QList<Caso> casos = {
      {"mayor", 200, Respuesta("VersionActual", "000300090012"), aviso, aviso},
      {"igual", 200, Respuesta("VersionActual", "000300080005"), "", kMsgActualizado},
      {"menor", 200, Respuesta("VersionActual", "000200990099"), "", kMsgActualizado},
      {"no es una versión", 200, Respuesta("VersionActual", "3.9"), "", ""},
      {"página de error", 200, "<html><body>Result> </body></html>", "", ""},
      {"falla", 500,
       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
       "<faultstring>VersionActualResult></faultstring></soap:Fault></soap:Body></soap:Envelope>",
       "", ""},
      {"falla con versión", 500, Respuesta("VersionActual", "000900000000"), "", ""},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    estado = c.estado;
    cuerpo = c.cuerpo;
    for (bool silencioso : {true, false}) {
      ui::prueba::Limpiar();
      VerificarActualizacion(silencioso);
      ASSERT_TRUE(Terminaron());
      const QString esperado = silencioso ? c.alIniciar : c.desdeMenu;
      if (esperado.isEmpty()) {
        EXPECT_TRUE(ui::prueba::Mensajes().isEmpty()) << ui::prueba::UltimoMensaje().toStdString();
        continue;
      }
      ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
      const ui::MensajeMostrado m = ui::prueba::Mensajes()[0];
      EXPECT_EQ(m.Texto, esperado);
      EXPECT_EQ(m.Titulo, esperado == aviso ? QString(kTituloAviso) : QString(kTituloActualizado));
      EXPECT_EQ(m.Icono(), ui::vbInformation);
    }
  }
}

TEST_F(ServicioWebTest, SinRespuestaAlPedidoSeRindeAlPlazo) {
  prueba::ServidorPrueba s([](const PedidoHttp &p) {
    RespuestaHttp r;
    r.callar = p.metodo == "POST";
    return r;
  });
  Configurar(s.Base());
  FijarEsperaPost(500);
  VerificarActualizacion(false);
  ActualizarIntereses();
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.Pedidos().size() == 4; }, 5000));
  Procesar();
  EXPECT_EQ(reloj.Pendientes(), 2) << "the two POSTs wait on their deadlines";
  reloj.Avanzar(499);
  Procesar();
  EXPECT_TRUE(ConsultasEnCurso()) << "given up before the POST's wait";
  reloj.Avanzar(1);
  ASSERT_TRUE(Terminaron());
  EXPECT_EQ(s.Pedidos().size(), 4);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

// The POST's wait is one deadline for the whole answer, counted from the
// request's start: an answer that drips a byte every second, each taken by
// the program, is still cut when the wait is over.
TEST_F(ServicioWebTest, UnaRespuestaQueGoteaSeCortaAlPlazoDelPedido) {
  prueba::ServidorPrueba s([](const PedidoHttp &p) {
    RespuestaHttp r;
    if (p.metodo == "POST") r.forma = RespuestaHttp::Cuerpo::AlPedido;
    return r;
  });
  Configurar(s.Base());
  constexpr int kSegundos = 5;
  FijarEsperaPost(kSegundos * 1000);
  VerificarActualizacion(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.Pedidos().size() == 2; }, 5000));
  // The program's reply to the POST; a handler connected after the program's
  // own reading counts the times the program took what came.
  QPointer<QNetworkReply> post;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (QNetworkReply *r : qApp->findChildren<QNetworkReply *>())
          if (r->operation() == QNetworkAccessManager::PostOperation) post = r;
        return !post.isNull();
      },
      5000));
  int leidas = 0;
  QObject::connect(post, &QNetworkReply::readyRead, post, [&] { ++leidas; });
  for (int segundo = 1; segundo <= kSegundos; ++segundo) {
    SCOPED_TRACE(segundo);
    Procesar();
    ASSERT_TRUE(ConsultasEnCurso()) << "cut before the deadline";
    ASSERT_EQ(s.Gotear(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return leidas >= segundo; }, 5000)) << "the program took the byte";
    reloj.Avanzar(1000);
  }
  ASSERT_TRUE(Terminaron(5000)) << "cut at the deadline, however recently a byte came";
  EXPECT_EQ(reloj.Pendientes(), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return s.Cortadas() == 1; }, 5000));
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

TEST_F(ServicioWebTest, ElItemDelMenuSeApagaMientrasEsperaYCerrarLaVentanaAbortaElPedido) {
  prueba::ServidorPrueba s([](const PedidoHttp &) {
    RespuestaHttp r;
    r.callar = true;
    return r;
  });
  Configurar(s.Base());
  QMainWindow ventana;
  QAction *item = ventana.menuBar()->addMenu("A&yuda")->addAction("Verificar Actualizaciones");
  item->setObjectName("mnuayudaVersion");
  ventana.show();
  VerificarActualizacion(false);
  EXPECT_FALSE(item->isEnabled());
  EXPECT_EQ(ventana.cursor().shape(), Qt::WaitCursor);
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.Pedidos().size() == 1; }, 5000));
  VerificarActualizacion(false);  // a second check while the first waits
  ventana.close();
  ASSERT_TRUE(Terminaron(5000)) << "the close aborted the ten-second wait";
  EXPECT_EQ(reloj.Ahora(), 0) << "not its deadline";
  EXPECT_EQ(reloj.Pendientes(), 0);
  EXPECT_TRUE(item->isEnabled());
  EXPECT_NE(ventana.cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(s.Pedidos().size(), 1) << "the second check did not start";
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

// Answers that never end, or announce more than an answer may hold, are
// abandoned as soon as they pass the cap: no answer, and neither the
// program's memory nor the wait grows with them.
TEST_F(ServicioWebTest, UnaRespuestaSinFinSeAbandonaAlTope) {
  using Cuerpo = RespuestaHttp::Cuerpo;
  Cuerpo forma = Cuerpo::SinFin;
  prueba::ServidorPrueba s([&](const PedidoHttp &p) {
    RespuestaHttp r;
    if (p.metodo == "POST") r.forma = forma;
    return r;
  });
  Configurar(s.Base());
  FijarEsperaPost(20000);
  const QStringList antes = Intereses();
  // The process may not grow by more than 1 GB while the answers pour in.
  rlimit previo{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &previo), 0);
  QFile estado("/proc/self/statm");
  ASSERT_TRUE(estado.open(QIODevice::ReadOnly));
  const rlim_t usado = rlim_t(estado.readAll().split(' ').value(0).toLongLong()) * rlim_t(getpagesize());
  rlimit tope = previo;
  tope.rlim_cur = std::min<rlim_t>(previo.rlim_cur, usado + (rlim_t(1024) << 20));
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tope), 0);
  struct Caso {
    const char *nombre;
    Cuerpo forma;
  };
  for (const Caso &c : {Caso{"sin fin", Cuerpo::SinFin}, Caso{"largo anunciado", Cuerpo::Anunciado}}) {
    SCOPED_TRACE(c.nombre);
    forma = c.forma;
    const qint64 enviadosAntes = s.BytesEnviados();
    const int cortadasAntes = s.Cortadas();
    VerificarActualizacion(false);
    ActualizarIntereses();
    // The clock stands still: only the cap can end them.
    ASSERT_TRUE(Terminaron(20000)) << "abandoned at the cap";
    EXPECT_EQ(reloj.Pendientes(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.Cortadas() == cortadasAntes + 2; }, 5000));
    // What was sent past the cap lies in the system's socket buffers (up to
    // 32 MB a connection here), not in the program.
    EXPECT_LT(s.BytesEnviados() - enviadosAntes, 2 * (kTopeRespuesta + (48 << 20)));
  }
  forma = Cuerpo::SinFin;
  EXPECT_EQ(LlamarServicioTexto(s.Base() + "/tarvinews/service.asmx", "a", "<x/>"), QString());
  setrlimit(RLIMIT_AS, &previo);
  EXPECT_EQ(Intereses(), antes);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

// While the window thread is busy (an upgrade at start, a long import), an
// answer that pours in does not pile up in the program: the network thread
// takes one block and waits, so what the server gets out is bounded by the
// sockets' buffers; the answer is then abandoned at the cap as ever.
TEST_F(ServicioWebTest, MientrasLaVentanaEstaOcupadaLaRespuestaNoSeAcumula) {
  prueba::ServidorPrueba s([](const PedidoHttp &p) {
    RespuestaHttp r;
    if (p.metodo == "POST") r.forma = RespuestaHttp::Cuerpo::SinFin;
    return r;
  });
  Configurar(s.Base());
  FijarEsperaPost(20000);
  VerificarActualizacion(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.Pedidos().size() == 2; }, 5000));
  // Busy for two seconds from the request's start, no events: an answer
  // taken as fast as it comes passes 256 MB well before that here.
  constexpr qint64 kMucho = qint64(256) << 20;
  const qint64 antes = s.BytesEnviados();
  QElapsedTimer ocupado;
  ocupado.start();
  while (ocupado.elapsed() < 2000 && s.BytesEnviados() - antes < kMucho) QThread::msleep(5);
  EXPECT_LT(s.BytesEnviados() - antes, 64 << 20) << "the answer went on coming in while the window thread was busy";
  ASSERT_TRUE(Terminaron(20000)) << "abandoned at the cap";
  EXPECT_TRUE(QTest::qWaitFor([&] { return s.Cortadas() == 1; }, 5000));
  EXPECT_EQ(reloj.Pendientes(), 0);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

// Start-up with the service configured but silent, or dripping its answer:
// the splash is up before the service is asked, the main window comes after
// the splash's three seconds without waiting for the answers, and each
// request is abandoned by its own deadline (the reachability wait when
// silent, the POST's wait when dripping), not before, while the main window
// stays up. Nothing is shown and Interes keeps its rows.
TEST_F(ServicioWebTest, ElArranqueMuestraSusVentanasSinEsperarAlServicio) {
  using Cuerpo = RespuestaHttp::Cuerpo;
  constexpr int kAlcance = 7000, kPost = 7000;  // longer than the splash's three seconds
  struct Caso {
    const char *nombre;
    bool callar;
    Cuerpo forma;
  };
  for (const Caso &c : {Caso{"calla", true, Cuerpo::Entero}, Caso{"gotea", false, Cuerpo::Goteo}}) {
    SCOPED_TRACE(c.nombre);
    prueba::ServidorPrueba s([&](const PedidoHttp &p) {
      RespuestaHttp r;
      r.callar = c.callar;
      if (p.metodo == "POST") r.forma = c.forma;
      return r;
    });
    Configurar(s.Base());
    FijarEsperaAlcance(kAlcance);
    FijarEsperaPost(kPost);
    const QStringList antes = Intereses();
    bool splashAlPreguntar = false;
    Ganchos().VerificarActualizacion = [&](bool silencioso) {
      splashAlPreguntar = SplashInicio() != nullptr;
      VerificarActualizacion(silencioso);
    };
    Ganchos().ActualizarIntereses = ActualizarIntereses;
    ui::prueba::Limpiar();
    // The splash's three seconds pass once the server holds every request
    // start-up makes (two HEADs when silent, and the two POSTs when not):
    // each deadline then counts from the clock's start.
    const qint64 inicio = reloj.Ahora();
    const qsizetype pedidos = c.callar ? 2 : 4;
    int alarmas = -1;
    reloj.Cuando([&] { return s.Pedidos().size() >= pedidos; },
                 [&] {
                   alarmas = reloj.Pendientes();
                   reloj.Avanzar(3000);
                 });
    ASSERT_EQ(Main(programa.ruta(), VentanasDeInicio()), FinInicio::Listo);
    reloj.DejarDeVigilar();
    EXPECT_EQ(reloj.Ahora() - inicio, 3000) << "the main window waited for the splash only";
    EXPECT_EQ(alarmas, 3) << "the splash's tick and the two deadlines, on the program's clock";
    QPointer<QWidget> principal;
    for (QWidget *w : QApplication::topLevelWidgets())
      if (w->objectName() == "FrmMain") principal = w;
    ASSERT_TRUE(principal);
    EXPECT_TRUE(principal->isVisible());
    EXPECT_TRUE(splashAlPreguntar) << "the splash was up before the service was asked";
    EXPECT_EQ(SplashInicio(), nullptr) << "the splash closed before the main window";
    EXPECT_TRUE(ConsultasEnCurso()) << "the windows did not wait for the service";
    EXPECT_EQ(s.Pedidos().size(), pedidos);
    // Silent, the HEADs end by the reachability wait; dripping, the POSTs
    // by theirs: both counted from the start, both 7 s.
    reloj.Avanzar(inicio + 6999 - reloj.Ahora());
    Procesar();
    EXPECT_TRUE(ConsultasEnCurso()) << "a request ended before its deadline";
    reloj.Avanzar(1);
    ASSERT_TRUE(Terminaron(5000)) << "each request ends by its deadline";
    if (!c.callar) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return s.Cortadas() == 2; }, 5000)) << "both dripping answers were cut";
    }
    EXPECT_TRUE(principal && principal->isVisible());
    EXPECT_EQ(Intereses(), antes);
    EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
    principal->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return principal.isNull(); }, 5000));
  }
}

// "Verificar Actualizaciones" from the main window's menu: the item is off
// and the pointer over the window shows waiting until the check ends (here
// by the POST's deadline, the answer dripping); then both come back.
TEST_F(ServicioWebTest, ElMenuMuestraElPunteroDeEsperaMientrasVerifica) {
  prueba::ServidorPrueba s([](const PedidoHttp &p) {
    RespuestaHttp r;
    if (p.metodo == "POST") r.forma = RespuestaHttp::Cuerpo::Goteo;
    return r;
  });
  Configurar(s.Base());
  FijarEsperaPost(1500);
  Ganchos().VerificarActualizacion = VerificarActualizacion;
  FrmMain ventana;
  ventana.show();
  ventana.mnuayudaVersion->trigger();
  EXPECT_TRUE(ConsultasEnCurso());
  EXPECT_FALSE(ventana.mnuayudaVersion->isEnabled());
  EXPECT_EQ(ventana.cursor().shape(), Qt::WaitCursor);
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.Pedidos().size() == 2; }, 5000));
  Procesar();
  EXPECT_TRUE(ConsultasEnCurso());
  EXPECT_EQ(ventana.cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(reloj.Pendientes(), 1) << "the POST's deadline";
  reloj.Avanzar(1500);
  ASSERT_TRUE(Terminaron(5000));
  EXPECT_TRUE(ventana.mnuayudaVersion->isEnabled());
  EXPECT_NE(ventana.cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(s.Pedidos().size(), 2);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

TEST_F(ServicioWebTest, LasTasasReemplazanLaTablaDeIntereses) {
  QByteArray cuerpo = Tasas({{"1", "2019-03-01T00:00:00-03:00", "2019-03-31T00:00:00-03:00", "4.5", "0.15"},
                             {"2", "2019-04-01T23:30:00+14:00", "2019-06-30", "3.76", "0.1253333"}});
  prueba::ServidorPrueba s([&](const PedidoHttp &) { return RespuestaHttp{200, cuerpo}; });
  Configurar(s.Base());
  ActualizarIntereses();
  ASSERT_TRUE(Terminaron());
  EXPECT_EQ(Intereses(), (QStringList{"1 2019-03-01 2019-03-31 4.5 0.15", "2 2019-04-01 2019-06-30 3.76 0.1253333"}));
  const QList<PedidoHttp> pedidos = s.Pedidos();
  ASSERT_EQ(pedidos.size(), 2);
  EXPECT_EQ(pedidos[0].ruta, "/tarvinews/service.asmx?op=Intereses");
  EXPECT_EQ(pedidos[1].Cabecera("SOAPAction"), QByteArray(kEspacio) + "/Intereses");
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(pedidos[1].cuerpo.constData(), size_t(pedidos[1].cuerpo.size())));
  const pugi::xml_node env = doc.child("soap:Envelope");
  EXPECT_STREQ(env.attribute("xmlns:soap").value(), "http://schemas.xmlsoap.org/soap/envelope/");
  const pugi::xml_node op = env.child("soap:Body").child("InteresesResponse");
  EXPECT_STREQ(op.attribute("xmlns").value(), kEspacio);
  const pugi::xml_node res = op.child("InteresesResult");
  EXPECT_STREQ(res.child_value("xsd:schema"), "schema");
  EXPECT_STREQ(res.last_child().value(), "xml");
}

TEST_F(ServicioWebTest, UnaRespuestaDeTasasMalaDejaLaTablaComoEstaba) {
  const QStringList antes = Intereses();
  ASSERT_EQ(antes.size(), 6);
  QByteArray cuerpo;
  int estado = 200;
  prueba::ServidorPrueba s([&](const PedidoHttp &) { return RespuestaHttp{estado, cuerpo}; });
  Configurar(s.Base());
  const QStringList buena{"1", "2019-03-01", "2019-03-31", "4.5", "0.15"};
  auto con = [&](int i, const QString &v) {
    QStringList f = buena;
    f[i] = v;
    return Tasas({buena, f});
  };
  struct Caso {
    const char *nombre;
    int estado;
    QByteArray cuerpo;
  };
  const QList<Caso> casos = {
      {"conjunto vacío", 200, Tasas({})},
      {"no es XML", 200, "<NewDataSet><Table>"},
      {"estado 500", 500, Tasas({buena})},
      {"Id con decimales", 200, con(0, "1.5")},
      {"Id vacío", 200, con(0, "")},
      {"fecha que no existe", 200, con(1, "2019-02-30")},
      {"fecha sin forma", 200, con(2, "31/03/2019")},
      {"desde después de hasta", 200, con(1, "2019-04-01")},
      {"tasa negativa", 200, con(3, "-1")},
      {"tasa con coma", 200, con(3, "4,5")},
      {"tasa no finita", 200, con(4, "1" + QString(400, '0'))},
      {"tasa NaN", 200, con(4, "NaN")},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    estado = c.estado;
    cuerpo = c.cuerpo;
    ActualizarIntereses();
    ASSERT_TRUE(Terminaron());
    EXPECT_EQ(Intereses().join('\n').toStdString(), antes.join('\n').toStdString());
  }
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

TEST_F(ServicioWebTest, GrabarInteresesQueNoPuedeEscribirNoBorraNada) {
  const QStringList antes = Intereses();
  // A trigger refuses the second row: the delete and the first row go back.
  prueba::Ejecutar(programa.archivo("DBTarvine.mdb"),
                   "CREATE TRIGGER NoDos BEFORE INSERT ON Interes WHEN NEW.Id = 2 "
                   "BEGIN SELECT RAISE(ABORT, 'no'); END");
  gSvrDatos().Desconectar();
  db::Recordset rs = XmlARecordset(QString::fromUtf8(
      Tasas({{"1", "2019-03-01", "2019-03-31", "4.5", "0.15"}, {"2", "2019-04-01", "2019-06-30", "3.76", "0.12"}})));
  EXPECT_FALSE(GrabarIntereses(rs));
  EXPECT_EQ(Intereses().join('\n').toStdString(), antes.join('\n').toStdString());
}

TEST(XmlARecordsetTest, FilasPorElementoTableEnOrdenDeDocumento) {
  db::Recordset rs = XmlARecordset(
      "<r xmlns:a=\"urn:a\"><a:Table><a:Id>1</a:Id><Fecha>x<b>y</b></Fecha></a:Table>"
      "<otro><Table><Id>2</Id></Table></otro><Table><Id>3</Id><Fecha>z</Fecha><Extra>e</Extra></Table></r>");
  ASSERT_EQ(rs.FieldCount(), 2);
  EXPECT_EQ(rs.FieldDef(0).Name, "Id");
  EXPECT_EQ(rs.FieldDef(1).Name, "Fecha");
  ASSERT_EQ(rs.RecordCount(), 3);
  EXPECT_EQ(rs.AbsolutePosition(), 1);
  QStringList filas;
  for (; !rs.Eof(); rs.MoveNext())
    filas << rs.Value(0).toString() + "/" + (rs.Value(1).isNull() ? QString("<Null>") : rs.Value(1).toString());
  EXPECT_EQ(filas, (QStringList{"1/xy", "2/<Null>", "3/z"}));
  for (const char *texto : {"", "no es XML", "<a><b></a>", "<r><Tabla/></r>"}) {
    SCOPED_TRACE(texto);
    db::Recordset vacio = XmlARecordset(QString::fromUtf8(texto));
    EXPECT_EQ(vacio.RecordCount(), 0);
  }
}

// Answers within the size cap that are no flat data set of the service's
// size: read as no rows, quickly and without growing with their shape (a
// Table's value holding the rest of the document, values times rows far
// beyond the table's).
TEST(XmlARecordsetTest, LoQueNoEsUnConjuntoDeDatosPlanoNoDaFilas) {
  auto repetir = [](const QString &t, int n) { return t.repeated(n); };
  const QString valor255(255, QChar(u'é'));
  struct Caso {
    const char *nombre;
    QString texto;
    int filas;  // expected
  };
  const QList<Caso> casos = {
      {"valor de 255 caracteres", "<r><Table><Id>" + valor255 + "</Id></Table></r>", 1},
      {"valor de 256 caracteres", "<r><Table><Id>" + valor255 + "x</Id></Table></r>", 0},
      {"valor largo en partes", "<r><Table><Id>" + repetir("<b>" + QString(100, 'x') + "</b>", 3) + "</Id></Table></r>", 0},
      {"Table dentro de Table", "<r><Table><Id>1</Id></Table><Table><Id><Table><Id>2</Id></Table></Id></Table></r>", 0},
      {"Tables anidadas en profundidad",
       "<r>" + repetir("<Table><v>x", 5000) + repetir("</v></Table>", 5000) + "</r>", 0},
      {"un millón de valores", "<r><Table>" + repetir("<c/>", 1000) + "</Table>" + repetir("<Table/>", 999) + "</r>", 1000},
      {"más de un millón de valores",
       "<r><Table>" + repetir("<c/>", 2000) + "</Table>" + repetir("<Table/>", 600) + "</r>", 0},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    QElapsedTimer reloj;
    reloj.start();
    db::Recordset rs = XmlARecordset(c.texto);
    EXPECT_EQ(rs.RecordCount(), c.filas);
    EXPECT_LT(reloj.elapsed(), 10000);
  }
}

}  // namespace
