// The one way the program writes a file the user keeps (an export, an
// exchange file, a backup archive, an extracted entry, a report): the bytes
// go to a temporary file in the target's folder, for the user only, that
// has no name (O_TMPFILE) while it is written: a process stopped at any
// point leaves nothing of it. Once all of the bytes are written the file is
// forced to disk and takes the target's name: in one link when no file has
// that name, else by a private name (a dot, the target's name and random
// letters) given to it just before the one rename that replaces a file
// (Reemplazo.h) puts it over the old one; the folder is then forced to
// disk. Until then the target is as it was; on any failure it stays so and
// the temporary file is gone. On a file system
// without unnamed files (or without /proc to name them through) the
// temporary file has its private name from the start, as it has when a
// caller asks for its path (Temporal, CederTemporal). A private name is
// written to the process's record of them (Pendientes.h) before the file
// has it, and taken off once it is gone: a process stopped while a file has
// one (between that link and the rename, say) leaves it listed, and the
// next start removes it, wherever it is. When the record cannot be written
// the writing fails, saying so.
//
// The bytes gather in a buffer that is written whole by the system's own
// write, unbuffered below it: a write the disk refuses (full, over a size
// limit) is seen where it happens, never lost in a late flush. What is
// written is sent on to the disk by a thread of the writer's own, so the
// writing never waits for the disk and the sync at the end only waits for
// the last stretch; when no thread can be started the final sync does all
// of it.
//
// A step that fails throws FallaArchivo (a db::DbError, FallaArchivo.h)
// whose Description names the target and the cause in one shape,
//   No se pudo escribir el archivo "<target>": <cause>.
// The failure is kept: nothing more is written, every later step throws it
// again, and Causa() says the cause alone.
//
// A writer that must write the file by its name takes the temporary file's
// path with CederTemporal() and writes there; Confirmar() then syncs and
// renames what it left. A writer that goes back to fill in what it wrote
// (libzip's headers) does it with Reescribir.
//
// The temporary file is held with the work lock (Trabajo.h) until it takes
// its name or is removed: a temporary file a stopped writer left is told
// apart from a live one, and BorrarAbandonados removes it.
#pragma once

#include "platform/archivos/FallaArchivo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <sys/types.h>

namespace archivos {

class EscrituraSegura {
 public:
  // Nothing is touched until the first write (or Abrir).
  explicit EscrituraSegura(const QString &destino);
  // Unconfirmed, the temporary file is removed: the target keeps what it had.
  ~EscrituraSegura();
  EscrituraSegura(const EscrituraSegura &) = delete;
  EscrituraSegura &operator=(const EscrituraSegura &) = delete;

  // Creates the temporary file (throws when the folder does not take it).
  // Called by the first write when not before.
  void Abrir();
  // Adds bytes.
  void Escribir(QByteArrayView datos);
  // Writes `datos` over bytes already added, from byte `desde` on (which
  // with `datos` must not pass Escritos()).
  void Reescribir(qint64 desde, QByteArrayView datos);
  // Writes what the buffer holds into the temporary file, not yet forced to
  // disk: a reader of Temporal() finds every byte added so far.
  void Volcar();
  // Writes what the buffer holds and starts sending the temporary file to
  // disk (also what a writer by name left there) without waiting for it: a
  // caller that reads the file back before Terminar overlaps its reading
  // with the disk's work, and the sync then only waits for what is left.
  void Adelantar();
  // Writes what the buffer holds and forces the temporary file to disk: it
  // is whole under its temporary name, for a caller that reads it back
  // before it takes the target's name. Confirmar does it when not done.
  void Terminar();
  // Whole and on disk, the temporary file takes the target's name and the
  // folder is forced to disk. When any step failed the target is as it was
  // and no temporary file stays.
  void Confirmar();
  // Drops what was written: the target keeps what it had. A failure
  // already kept stays.
  void Descartar();

  // For a writer that writes by name: the temporary file's path (created,
  // named, closed here; what was added before is in it); what is found
  // there when Confirmar runs is what takes the target's name.
  QString CederTemporal();

  // For a caller that may not let an exception through (a function a C
  // library calls, a paint engine): runs `paso`, steps of this writer, and
  // says whether they went through. A failure stays kept here (Fallo,
  // Causa) and is thrown again by the next step.
  template <typename Paso>
  bool Intentar(Paso &&paso) {
    try {
      paso();
      return true;
    } catch (const db::DbError &) {
      return false;
    }
  }

  // Whether a step failed (the failure kept).
  bool Fallo() const { return !causa_.isEmpty(); }
  // The one shape of a failure to write `destino` for `causa`:
  // `No se pudo escribir el archivo "<destino>": <causa>.`
  static QString MensajeDe(const QString &destino, const QString &causa);
  // The kept failure's cause alone, in Spanish, without the final period;
  // empty when none.
  const QString &Causa() const { return causa_; }
  const QString &Destino() const { return destino_; }
  // The temporary file's path (after Terminar: whole and on disk, for a
  // caller that reads it back); a file without a name is given its private
  // name here (throws when it cannot be named). Empty before the file is
  // created.
  QString Temporal();
  // The bytes written so far (the buffer's included).
  qint64 Escritos() const { return escritos_ + bufer_.size(); }

  // The cause of a failed system call with error `e`, in Spanish (a full
  // disk or a size limit said as such, and so the lack of descriptors or
  // memory).
  static QString TextoError(int e);

  // Removes the temporary files that writers of `destino` left beside it
  // when they were stopped (the program killed); those of a writer still
  // at work stay.
  static void BorrarAbandonados(const QString &destino);

 private:
  static constexpr qsizetype kTramo = qsizetype(1) << 18;

  bool Abierto() const { return fd_ >= 0 || !temporal_.isEmpty(); }
  // Throws the kept failure, if any.
  void Seguir() const;
  void AbrirConNombre();
  void DarNombrePrivado();
  void Confirmado();
  void Vaciar();
  void EscribirTodo(const char *p, qsizetype n);
  ssize_t EscribirTramo(const char *p, size_t n, qint64 desde);
  void PararDisco();
  int CerrarConservandoCerrojo();
  void SoltarCerrojo();

  struct Disco;
  // Keeps the failure (the first one), drops the temporary file and throws.
  [[noreturn]] void Fallar(const QString &causa, int error);
  void Quitar();

  QString destino_;
  QString temporal_;
  QByteArray bufer_;
  QString causa_;
  int error_ = 0;
  qint64 escritos_ = 0;
  int fd_ = -1;
  // A copy of the temporary file's descriptor, made when the writing one
  // closes: it keeps the work lock while a reader or a writer by name has
  // the file.
  int cerrojo_ = -1;
  std::unique_ptr<Disco> disco_;
  // The temporary file has no name yet (fd_ is its only hold).
  bool sinNombre_ = false;
  // No thread could be started to send the file to disk.
  bool sinDisco_ = false;
  bool cedido_ = false;
  bool terminado_ = false;
  bool confirmado_ = false;
};

}  // namespace archivos
