/*
 * Makes a folder refuse writes for work run in a bounded child. Inside the child it either
 * isolates a mount namespace and mounts a small tmpfs or a read-only bind over the folder, or
 * removes write permission and drops capabilities; then it runs the work. A setup failure comes
 * back as an answer with the shared prefix, which SinDisco recognises.
 */
#include "tests/support/Disco.h"

#include "tests/support/Acotado.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace prueba {

namespace {

constexpr const char *kSinDisco = "[sin disco: ";

// Reads errno as it stands, so it must be called right after the failing call.
std::string SinDiscoPor(const char *paso) { return std::string(kSinDisco) + paso + ": " + std::strerror(errno) + "]"; }

bool EscribirEn(const char *ruta, const std::string &texto) {
  const int fd = ::open(ruta, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, texto.data(), texto.size()) == ssize_t(texto.size());
  ::close(fd);
  return ok;
}

// A mount namespace for the calling process alone; a user namespace where
// this user is root too when it may not have one otherwise. Empty when
// done, else the answer that says why not.
std::string Aislar() {
  if (::unshare(CLONE_NEWNS) != 0) {
    // Taken before unsharing: in a new user namespace the ids read as the overflow id until the
    // maps are written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return SinDiscoPor("unshare");
    // The kernel requires setgroups denied before an unprivileged process writes gid_map; each map
    // makes id 0 inside stand for this user outside.
    if (!EscribirEn("/proc/self/setgroups", "deny") ||
        !EscribirEn("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !EscribirEn("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return SinDiscoPor("uid_map");
  }
  // Nothing mounted here reaches the namespace the test runs in.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return SinDiscoPor("mount /");
  return std::string();
}

// Drops every capability of the process: root no longer passes over a
// folder's permissions.
bool SinCapacidades() {
  __user_cap_header_struct cabecera{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 takes two data blocks; all zero clears the effective, permitted and inheritable sets
  // of the calling thread.
  __user_cap_data_struct datos[2] = {};
  return ::syscall(SYS_capset, &cabecera, datos) == 0;
}

}  // namespace

const char *NombreDisco(Disco d) {
  switch (d) {
    case Disco::Lleno: return "lleno";
    case Disco::SoloLectura: return "de sólo lectura";
    case Disco::SinPermiso: return "sin permiso";
  }
  return "";
}

bool SinDisco(const std::string &respuesta) { return respuesta.rfind(kSinDisco, 0) == 0; }

std::string EnDisco(Disco disco, const QString &carpeta, const std::function<std::string()> &trabajo, long bytes,
                    int segundos) {
  const QByteArray ruta = QFile::encodeName(carpeta);
  struct stat antes {};
  ::stat(ruta.constData(), &antes);
  const std::string respuesta = EnHijoAcotado(
      [&]() -> std::string {
        switch (disco) {
          case Disco::Lleno: {
            if (std::string no = Aislar(); !no.empty()) return no;
            const std::string opciones = "size=" + std::to_string(bytes) + ",mode=0700";
            if (::mount("tmpfs", ruta.constData(), "tmpfs", MS_NOSUID | MS_NODEV, opciones.c_str()) != 0)
              return SinDiscoPor("mount tmpfs");
            break;
          }
          case Disco::SoloLectura: {
            if (std::string no = Aislar(); !no.empty()) return no;
            // A bind mount cannot be made read-only at once: the folder is bound onto itself, then
            // that mount is remounted read-only.
            if (::mount(ruta.constData(), ruta.constData(), nullptr, MS_BIND, nullptr) != 0 ||
                ::mount(nullptr, ruta.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
              return SinDiscoPor("mount ro");
            break;
          }
          case Disco::SinPermiso:
            // This chmod reaches the real folder, not a namespace, so EnDisco puts the old mode
            // back once the child ends.
            if (::chmod(ruta.constData(), 0500) != 0) return SinDiscoPor("chmod");
            if (!SinCapacidades()) return SinDiscoPor("capset");
            break;
        }
        return trabajo();
      },
      segundos);
  ::chmod(ruta.constData(), antes.st_mode & 07777);
  return respuesta;
}

}  // namespace prueba
