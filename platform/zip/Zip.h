// The program's zip service: writes a standard zip archive holding one file
// and extracts one named entry from an archive. One program-wide object
// (gZip()); its settings keep their last values between uses.
//
// Compression (ZipCompress): the archive ZipArchivePath is written anew with
// one entry named by the file name of ZipFileList (no folders). The file is
// found in its folder without regard to letter case. The archive is written
// through the safe write (platform/archivos/EscrituraSegura.h): it replaces
// the old archive only when complete and on disk; an archive already there
// is never merged into.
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
// that declares more is refused before anything is written, and the bytes
// are counted while they are written, so an entry that lies about its size
// is cut off there; the partial file is removed (code 10).
//
// Result codes (ZipResultText(0, code) gives the text):
//   0  success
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
// No other code is ever returned (526 in particular never is), but for
// what ZipComprobar returns (below).
//
// A caller that checks what it extracts before using it (the restore)
// sets ZipComprobar: once the whole entry is in the file, CRC and size
// matched, it is called on the file (under its temporary name) while the
// file goes to disk (on a thread of its own; after the check, when no
// thread can be had); a result other than 0 is the extraction's, and the
// file is dropped.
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
  // The check of an extracted file (see above); none when empty.
  std::function<qint32(const QString &archivo)> ZipComprobar;

  qint32 ZipCompress();
  qint32 ZipExtract();
  // The Spanish text of a result code; callers pass kind 0.
  QString ZipResultText(int tipo, qint32 codigo) const;
};

}  // namespace zipsvc

// The program-wide zip service.
zipsvc::ServicioZip &gZip();
