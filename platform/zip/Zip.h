// The program's zip service: writes a standard zip archive holding one file
// and extracts one named entry from an archive. One program-wide object
// (gZip()); its settings keep their last values between uses.
//
// Compression (ZipCompress): the archive ZipArchivePath is written anew with
// one entry named by the file name of ZipFileList (no folders). The file is
// found in its folder without regard to letter case. The archive is written
// through the safe write (platform/archivos/EscrituraSegura.h): libzip
// writes it into the safe write's unnamed temporary file through a source of
// this service (it makes no temporary file of its own), and it replaces the
// old archive only when complete and on disk; an archive already there is
// never merged into.
//
// Extraction (ZipExtract): the one entry whose name, after its last "/" or
// "\", equals the file name of ZipFileList without regard to letter case
// (two such entries are refused, as is one stored with an absolute name or
// a ".." part) is written to
// ZipTargetFolder under that requested name, and nowhere else, through the
// safe write: it takes that name once the whole entry was read, its CRC
// checked and the file forced to disk. Entries are always written without their
// folders, so ZipKeepFolders changes nothing. An extraction writes at most
// 8 GiB, or the target folder's free space when that is less: an entry
// that declares more is refused before anything is written (code 10). The
// bytes are counted while they are written: an entry whose data goes on
// past the size it declares is refused as damaged (code 6) as soon as it
// does, having written no more than that size, and the partial file is
// removed. An extraction that cannot start its writing thread writes on
// the calling thread.
//
// A compression or extraction that fails throws db::DbError: its Number is
// one of the codes below and its Description the code's text
// (ZipResultText(0, code)); when the service could not write its file
// (codes 2 and 8) the text goes on to name the file and the cause in the
// safe write's shape:
//   No se pudo escribir el archivo "<file>": <cause>.
// Codes:
//   1  the file to compress is not there or cannot be read
//   2  the archive cannot be written (folder missing, no room, no rights)
//   3  the archive is not there or cannot be read
//   4  the archive is not a zip archive or is damaged
//   5  the archive holds no entry of the requested name
//   6  the entry's data is damaged (CRC or size mismatch)
//   7  the entry is encrypted or stored with an unsupported method
//   8  the extracted file cannot be written in the target folder
//   9  the requested name or the target folder is missing or not valid
//  10  the entry is larger than an extraction may write (see below)
//  11  the entry of the requested name is stored with an absolute name or a
//      ".." part
//  12  more than one entry has the requested name
// No other code is ever given (526 in particular never is).
//
// A caller that checks what it extracts before using it (the restore)
// passes the check to ZipExtract: once the whole entry is in the file, CRC
// and size matched, it is called on the file (under its temporary name)
// while the file goes to disk (on a thread of its own; after the check,
// when no thread can be had). It refuses the file by throwing; the
// extraction then drops the file and lets that failure through as it is.
// The check belongs to that one call: the service keeps none.
#pragma once

#include <QString>
#include <functional>

namespace zipsvc {

enum CodigoZip : qint32 {
  kZipExito = 0,
  kZipArchivoNoEncontrado = 1,
  kZipNoSeEscribeArchivo = 2,
  kZipNoSeLeeArchivo = 3,
  kZipDanado = 4,
  kZipEntradaNoEncontrada = 5,
  kZipCrc = 6,
  kZipNoSoportado = 7,
  kZipNoSeEscribeDestino = 8,
  kZipNombreInvalido = 9,
  kZipDemasiadoGrande = 10,
  kZipEntradaInsegura = 11,
  kZipEntradaRepetida = 12,
};

// The most an extraction writes (8 GiB); tests lower it. The target
// folder's free space lowers it further.
inline constexpr qint64 kLimiteExtraccion = qint64(8) << 30;
void FijarLimiteExtraccion(qint64 bytes);

class ServicioZip {
 public:
  // Compression: the full path of the file to store. Extraction: the name of
  // the entry to extract.
  QString ZipFileList;
  // The archive to write or read.
  QString ZipArchivePath;
  // Kept for callers that set it; entries are always written without folders.
  bool ZipKeepFolders = false;
  // Where ZipExtract writes the entry; a file of the same name is replaced.
  QString ZipTargetFolder;
  // The check of an extracted file (see above).
  using Comprobacion = std::function<void(const QString &archivo)>;

  // Both throw db::DbError on failure (see above).
  void ZipCompress();
  void ZipExtract(const Comprobacion &comprobar = {});
  // The Spanish text of a result code; callers pass kind 0.
  QString ZipResultText(int tipo, qint32 codigo) const;

 private:
  // The work of each, as a code; `detalle` gets why a file could not be
  // written.
  qint32 Comprimir(QString *detalle);
  qint32 Extraer(const Comprobacion &comprobar, QString *detalle);
};

}  // namespace zipsvc

// The program-wide zip service.
zipsvc::ServicioZip &gZip();
