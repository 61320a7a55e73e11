#include "Acotado.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <exception>
#include <new>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace prueba {

namespace {

// The address space this process uses now, in bytes.
rlim_t EspacioActual() {
  QFile f("/proc/self/statm");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray paginas = f.readAll().split(' ').value(0);
  return rlim_t(paginas.toULongLong()) * rlim_t(sysconf(_SC_PAGESIZE));
}

void Escribir(int fd, const QByteArray &b) {
  qsizetype hecho = 0;
  while (hecho < b.size()) {
    const ssize_t n = ::write(fd, b.constData() + hecho, size_t(b.size() - hecho));
    if (n <= 0) return;
    hecho += n;
  }
}

}  // namespace

ResultadoAcotado EnProcesoAcotado(int segundos, int megas, const std::function<QString()> &trabajo) {
  ResultadoAcotado r;
  int tubo[2];
  if (pipe(tubo) != 0) {
    r.texto = "no se pudo crear la tubería";
    return r;
  }
  const rlim_t limite = EspacioActual() + rlim_t(megas) * 1024 * 1024;
  const pid_t hijo = fork();
  if (hijo < 0) {
    r.texto = "no se pudo crear el proceso";
    return r;
  }
  if (hijo == 0) {
    ::close(tubo[0]);
    const struct rlimit rl{limite, limite};
    setrlimit(RLIMIT_AS, &rl);
    alarm(unsigned(segundos));
    QByteArray salida;
    try {
      salida = "1" + trabajo().toUtf8();
    } catch (const std::bad_alloc &) {
      salida = "0sin memoria";
    } catch (const std::exception &e) {
      salida = QByteArray("1excepción: ") + e.what();
    }
    Escribir(tubo[1], salida);
    ::close(tubo[1]);
    _exit(0);
  }
  ::close(tubo[1]);
  QByteArray leido;
  QElapsedTimer reloj;
  reloj.start();
  const qint64 plazo = qint64(segundos + 10) * 1000;
  bool vencido = false;
  for (;;) {
    pollfd p{tubo[0], POLLIN, 0};
    const int listo = poll(&p, 1, 200);
    if (listo > 0) {
      char buf[65536];
      const ssize_t n = ::read(tubo[0], buf, sizeof buf);
      if (n <= 0) break;
      leido.append(buf, n);
    }
    if (reloj.elapsed() > plazo) {
      kill(hijo, SIGKILL);  // the child ignored its alarm
      vencido = true;
      break;
    }
  }
  ::close(tubo[0]);
  int estado = 0;
  waitpid(hijo, &estado, 0);
  if (vencido || (WIFSIGNALED(estado) && WTERMSIG(estado) == SIGALRM)) {
    r.texto = QString("no terminó en %1 s").arg(segundos);
  } else if (WIFSIGNALED(estado)) {
    r.texto = QString("terminó por la señal %1 (memoria agotada o falla)").arg(WTERMSIG(estado));
  } else if (leido.isEmpty()) {
    r.texto = "terminó sin respuesta";
  } else {
    r.termino = leido.startsWith('1');
    r.texto = QString::fromUtf8(leido.mid(1));
  }
  return r;
}

}  // namespace prueba
