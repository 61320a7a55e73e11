// The first press of the declaration-file import: the chosen file is
// recognised by its name, brought into a private work folder (unzipped or
// copied), opened and read. No windows: the dialog (FrmImportarDJS) shows
// the messages and the summary.
//
// Rules, tried in order on the name N as chosen (compared in upper case):
//  a  N is "PMBENEF0.DBF": the older program's dBASE pair, when
//     "Pmbenef0.dbf" is in the folder;
//  b  N is "DJTARVIN.DJS": that file, read where it lies;
//  c  the file is not there: nothing to read;
//  d  N ends in "DJZ": the archive's entry B & "DJS" is extracted to the
//     work folder, copied to "DJTARVIN.DJS" there and read;
//  e  any other name: the file B & "DJS" of the folder is copied to
//     "DJTARVIN.DJS" in the work folder and read.
// B is the first 23 characters of N as typed. Files are found in their
// folder without regard to letter case. The chosen file is only read, and
// nothing is written beside it; a file with a journal of another program
// beside it is refused. The messages name the file the user chose, never
// the program's work copy.
#pragma once

#include "imports/OrigenDJS.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace importaciones {

inline constexpr const char *kMsgSinOrigen = "No Exite un Presentacion Valida En el Origen Señalado";
inline constexpr const char *kMsgSinOrigenDBF =
    "No Exite un Presentacion DBF Valida En el Origen Señalado";
inline constexpr const char *kMsgSinExtraccion = "Imposible recuperar el archivo Solicitado";
inline constexpr const char *kTablaDBF = "Pmbenef0.dbf";

// The private folder (0700) where the import keeps its work files: inside
// the program folder, never the folder itself; removed with the object.
class CarpetaTrabajoDJ {
 public:
  explicit CarpetaTrabajoDJ(const QString &carpetaPrograma);
  bool Valida() const { return dir_.isValid(); }
  QString ruta() const { return dir_.path(); }
  QString archivo(const QString &nombre) const { return dir_.filePath(nombre); }

 private:
  QTemporaryDir dir_;
};

// A message for the user and its icon: the refusal of a chosen file is
// critical.
struct AvisoImportacion {
  enum class Icono { Ninguno, Informacion, Critico };
  QString texto;
  Icono icono = Icono::Informacion;
};

enum class TipoOrigen { Ninguno, DBF, DJS };

struct Reconocimiento {
  TipoOrigen tipo = TipoOrigen::Ninguno;
  OrigenDJS djs;             // read when tipo is DJS
  QString archivo;           // the file that was read (DJS) or the dBASE table (DBF)
  QList<AvisoImportacion> avisos;
};

// B: the first 23 characters of the name as typed.
QString RaizNombre(const QString &nombre);

// Extracts the entry B & "DJS" of the archive `carpeta` + `nombre` into
// `destino`. Success only when the zip service reports it and the file is
// then there; otherwise the messages to show go into `avisos`.
bool DescomprimirDJZ(const QString &carpeta, const QString &nombre, const QString &destino,
                     QList<AvisoImportacion> *avisos);

// The rules above for folder `carpeta` (ending in a separator or not) and
// name `nombre`.
Reconocimiento ReconocerOrigen(const QString &carpeta, const QString &nombre,
                               const CarpetaTrabajoDJ &trabajo);

}  // namespace importaciones
