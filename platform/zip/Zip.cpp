#include "platform/zip/Zip.h"

#include "platform/archivos/Archivos.h"
#include "platform/archivos/EscrituraSegura.h"
#include "platform/db/Ado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <future>
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>
#include <zip.h>

namespace zipsvc {

namespace {

// The file-name part of a path written with either separator.
QString NombreDeArchivo(const QString &ruta) {
  const qsizetype corte = std::max(ruta.lastIndexOf('/'), ruta.lastIndexOf('\\'));
  return ruta.mid(corte + 1);
}

qint64 &LimiteExtraccion() {
  static qint64 limite = kLimiteExtraccion;
  return limite;
}

// The most an extraction into `carpeta` may write: the limit, or the
// folder's free space when that is less.
zip_uint64_t CapacidadExtraccion(const QString &carpeta) {
  const qint64 libre = QStorageInfo(carpeta).bytesAvailable();
  return zip_uint64_t(libre >= 0 ? std::min(LimiteExtraccion(), libre) : LimiteExtraccion());
}

bool NombreValido(const QString &nombre) {
  return !nombre.trimmed().isEmpty() && nombre != "." && nombre != "..";
}

// An entry name that points outside the folder it is extracted to: an
// absolute name (a leading separator or a drive letter) or a ".." part.
bool NombreEntradaInseguro(const QString &nombre) {
  if (nombre.startsWith('/') || nombre.startsWith('\\')) return true;
  if (nombre.size() >= 2 && nombre.at(1) == ':' && nombre.at(0).isLetter()) return true;
  const QStringList partes = QString(nombre).replace('\\', '/').split('/');
  return partes.contains(QStringLiteral(".."));
}

// The one entry whose name, after its last "/" or "\", equals `nombre`
// without regard to letter case. Refused: no such entry, more than one, or
// one whose stored name is unsafe (the name written is always the requested
// one, but an archive that carries such a name is not trusted).
qint32 UbicarEntrada(zip_t *za, const QString &nombre, zip_int64_t *indice) {
  const zip_int64_t total = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < total; ++i) {
    const char *crudo = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    if (!crudo) continue;
    const QString entrada = QString::fromUtf8(crudo);
    if (NombreDeArchivo(entrada).compare(nombre, Qt::CaseInsensitive) != 0) continue;
    if (NombreEntradaInseguro(entrada)) return kZipEntradaInsegura;
    if (*indice >= 0) return kZipEntradaRepetida;
    *indice = i;
  }
  return *indice < 0 ? kZipEntradaNoEncontrada : kZipExito;
}

// The entry's bytes as they come out of the archive. A deflated or stored
// entry is read raw and inflated here with ISA-L's inflater, about twice as
// fast as zlib's, while the writing thread (EscrituraEnParalelo) sums its
// CRC; libzip would inflate it with zlib and sum it on one thread. Any
// other method is libzip's to decode.
class LectorEntrada {
 public:
  LectorEntrada(zip_file_t *zf, bool crudo, bool desinflar) : zf_(zf), crudo_(crudo) {
    if (!desinflar) return;
    estado_ = std::make_unique<inflate_state>();
    isal_inflate_init(estado_.get());
    estado_->crc_flag = ISAL_DEFLATE;
    entrada_.resize(1 << 18);
  }

  // Fills `p` with up to `n` bytes: how many (0 at the entry's end), or -1
  // with the failure in Error().
  qint64 Leer(char *p, qint64 n) {
    if (error_ != kZipExito) return -1;
    if (!estado_) {
      qint64 leidos = 0;
      while (leidos < n) {
        const zip_int64_t r = zip_fread(zf_, p + leidos, zip_uint64_t(n - leidos));
        if (r < 0) return FallaLectura();
        if (r == 0) break;
        leidos += r;
      }
      return leidos;
    }
    inflate_state &z = *estado_;
    z.next_out = reinterpret_cast<uint8_t *>(p);
    z.avail_out = uint32_t(n);
    while (z.avail_out > 0 && z.block_state != ISAL_BLOCK_FINISH) {
      if (z.avail_in == 0 && !finEntrada_) {
        const zip_int64_t r = zip_fread(zf_, entrada_.data(), entrada_.size());
        if (r < 0) return FallaLectura();
        finEntrada_ = r == 0;
        z.next_in = entrada_.data();
        z.avail_in = uint32_t(r);
      }
      const uint32_t libre = z.avail_out;
      if (isal_inflate(&z) != ISAL_DECOMP_OK) return Fallar(kZipCrc);
      // The inflater gives out what it still held once the compressed bytes
      // are all in; nothing more coming out then means they ended before
      // the deflated stream did.
      if (finEntrada_ && z.avail_out == libre && z.block_state != ISAL_BLOCK_FINISH) return Fallar(kZipCrc);
    }
    return n - qint64(z.avail_out);
  }
  qint32 Error() const { return error_; }
  // Whether what was read must still be summed and checked against the
  // archive's CRC (libzip checks what it decodes itself).
  bool SumarCrc() const { return crudo_; }

 private:
  qint64 Fallar(qint32 codigo) {
    error_ = codigo;
    return -1;
  }
  qint64 FallaLectura() {
    const int ze = zip_error_code_zip(zip_file_get_error(zf_));
    return Fallar(ze == ZIP_ER_READ ? kZipNoSeLeeArchivo : kZipCrc);
  }

  zip_file_t *zf_;
  const bool crudo_;
  std::unique_ptr<inflate_state> estado_;
  std::vector<uint8_t> entrada_;
  bool finEntrada_ = false;
  qint32 error_ = kZipExito;
};

// The writing side of an extraction, on a thread of its own: stretches the
// reading thread filled are summed (CRC-32) and written through the safe
// write in order, while the reading thread fills the next ones.
class EscrituraEnParalelo {
 public:
  static constexpr int kTramos = 4;
  static constexpr qint64 kTamano = qint64(1) << 18;

  EscrituraEnParalelo(archivos::EscrituraSegura &salida, bool sumar)
      : salida_(salida), sumar_(sumar), tramos_(kTramos, std::vector<char>(kTamano)), largos_(kTramos) {
    try {
      hilo_ = std::thread([this] { Escribir(); });
    } catch (const std::system_error &) {
      // No thread to be had: each stretch is written as it is filled, on
      // the calling thread.
      enLinea_ = true;
    }
  }
  ~EscrituraEnParalelo() { Terminar(); }
  EscrituraEnParalelo(const EscrituraEnParalelo &) = delete;
  EscrituraEnParalelo &operator=(const EscrituraEnParalelo &) = delete;

  // The next stretch to fill, once the writer is done with it; nullptr when
  // the writing failed.
  char *Libre() {
    if (enLinea_) return fallo_ ? nullptr : tramos_[0].data();
    std::unique_lock<std::mutex> l(m_);
    cambio_.wait(l, [this] { return llenos_ - escritos_ < kTramos || fallo_; });
    return fallo_ ? nullptr : tramos_[size_t(llenos_ % kTramos)].data();
  }
  // The stretch Libre() gave holds `n` bytes, for the writer.
  void Lleno(qint64 n) {
    if (enLinea_) {
      EscribirTramo(tramos_[0].data(), n);
      return;
    }
    {
      std::lock_guard<std::mutex> l(m_);
      largos_[size_t(llenos_ % kTramos)] = n;
      ++llenos_;
    }
    cambio_.notify_all();
  }
  // Waits for every stretch to be written: false when the writing failed.
  bool Terminar() {
    if (hilo_.joinable()) {
      {
        std::lock_guard<std::mutex> l(m_);
        fin_ = true;
      }
      cambio_.notify_all();
      hilo_.join();
    }
    return !fallo_;
  }
  // The CRC-32 of what was written (after Terminar).
  uint32_t Crc() const { return crc_; }

 private:
  void Escribir() {
    for (;;) {
      qint64 i, n;
      {
        std::unique_lock<std::mutex> l(m_);
        cambio_.wait(l, [this] { return escritos_ < llenos_ || fin_; });
        if (escritos_ == llenos_) return;
        i = escritos_ % kTramos;
        n = largos_[size_t(i)];
      }
      const bool ok = EscribirTramo(tramos_[size_t(i)].data(), n);
      {
        std::lock_guard<std::mutex> l(m_);
        ++escritos_;
        fallo_ = !ok;
      }
      cambio_.notify_all();
      if (!ok) return;
    }
  }

  bool EscribirTramo(const char *p, qint64 n) {
    if (sumar_) crc_ = crc32_gzip_refl(crc_, reinterpret_cast<const unsigned char *>(p), uint64_t(n));
    const bool ok = salida_.Intentar([&] { salida_.Escribir(QByteArrayView(p, n)); });
    if (!ok && enLinea_) fallo_ = true;
    return ok;
  }

  archivos::EscrituraSegura &salida_;
  const bool sumar_;
  bool enLinea_ = false;
  std::vector<std::vector<char>> tramos_;
  std::vector<qint64> largos_;
  std::mutex m_;
  std::condition_variable cambio_;
  qint64 llenos_ = 0, escritos_ = 0;
  bool fin_ = false, fallo_ = false;
  uint32_t crc_ = 0;
  std::thread hilo_;
};

// The archive's side of a compression: libzip writes the new archive
// through this source into the safe write, which never gives it a name
// until it is whole (libzip makes no temporary file of its own). libzip
// goes back to fill in an entry's local header once its data is written:
// that is Reescribir.
class ArchivoNuevo {
 public:
  explicit ArchivoNuevo(archivos::EscrituraSegura &salida) : salida_(salida) { zip_error_init(&error_); }
  ~ArchivoNuevo() { zip_error_fini(&error_); }
  ArchivoNuevo(const ArchivoNuevo &) = delete;
  ArchivoNuevo &operator=(const ArchivoNuevo &) = delete;

  static zip_int64_t Llamada(void *yo, void *datos, zip_uint64_t largo, zip_source_cmd_t orden) {
    return static_cast<ArchivoNuevo *>(yo)->Atender(datos, largo, orden);
  }

 private:
  zip_int64_t Atender(void *datos, zip_uint64_t largo, zip_source_cmd_t orden) {
    switch (orden) {
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
            ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
            ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE,
            ZIP_SOURCE_REMOVE, -1);
      // There is no old archive to read (said as libzip's own file sources
      // say a missing file): the new one is always written anew.
      case ZIP_SOURCE_STAT: return Fallar(ZIP_ER_READ, ENOENT);
      case ZIP_SOURCE_OPEN:
      case ZIP_SOURCE_READ:
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_SEEK:
      case ZIP_SOURCE_TELL:
      case ZIP_SOURCE_FREE:
      case ZIP_SOURCE_REMOVE: return 0;
      case ZIP_SOURCE_ERROR: return zip_error_to_data(&error_, datos, largo);
      case ZIP_SOURCE_BEGIN_WRITE:
        posicion_ = 0;
        return salida_.Intentar([this] { salida_.Abrir(); }) ? 0 : Fallar(ZIP_ER_OPEN, 0);
      case ZIP_SOURCE_COMMIT_WRITE: return 0;
      case ZIP_SOURCE_ROLLBACK_WRITE: salida_.Descartar(); return 0;
      case ZIP_SOURCE_TELL_WRITE: return posicion_;
      case ZIP_SOURCE_SEEK_WRITE: {
        const zip_int64_t nueva = zip_source_seek_compute_offset(
            zip_uint64_t(posicion_), zip_uint64_t(salida_.Escritos()), datos, largo, &error_);
        if (nueva < 0) return -1;
        posicion_ = nueva;
        return 0;
      }
      case ZIP_SOURCE_WRITE: return Escribir(static_cast<const char *>(datos), qint64(largo));
      default: return Fallar(ZIP_ER_OPNOTSUPP, 0);
    }
  }

  zip_int64_t Escribir(const char *p, qint64 n) {
    // What falls over bytes already written replaces them; the rest is
    // added at the end.
    const qint64 encima = std::clamp(salida_.Escritos() - posicion_, qint64(0), n);
    const bool escrito = salida_.Intentar([&] {
      if (encima > 0) salida_.Reescribir(posicion_, QByteArrayView(p, encima));
      if (encima < n) salida_.Escribir(QByteArrayView(p + encima, n - encima));
    });
    if (!escrito) return Fallar(ZIP_ER_WRITE, 0);
    posicion_ += n;
    return n;
  }

  zip_int64_t Fallar(int codigo, int sistema) {
    zip_error_set(&error_, codigo, sistema);
    return -1;
  }

  archivos::EscrituraSegura &salida_;
  zip_error_t error_;
  zip_int64_t posicion_ = 0;
};

// The cause of a failure libzip reports in `e`, in Spanish.
QString CausaZip(zip_error_t *e) {
  if (zip_error_system_type(e) == ZIP_ET_SYS && zip_error_code_system(e) != 0)
    return archivos::EscrituraSegura::TextoError(zip_error_code_system(e));
  if (zip_error_code_zip(e) == ZIP_ER_MEMORY) return QStringLiteral("no hay memoria suficiente");
  return QStringLiteral("la compresión falló (error %1 de libzip)").arg(zip_error_code_zip(e));
}

}  // namespace

void FijarLimiteExtraccion(qint64 bytes) { LimiteExtraccion() = bytes > 0 ? bytes : kLimiteExtraccion; }

qint32 ServicioZip::Comprimir(QString *detalle) {
  const QString nombre = NombreDeArchivo(QDir::fromNativeSeparators(ZipFileList));
  if (!NombreValido(nombre) || ZipArchivePath.trimmed().isEmpty()) return kZipNombreInvalido;
  const QFileInfo pedido(QDir::fromNativeSeparators(ZipFileList));
  const QString origen = archivos::ExistenteSinMayusculas(pedido.absolutePath(), pedido.fileName());
  if (origen.isEmpty()) return kZipArchivoNoEncontrado;
  {
    QFile prueba(origen);
    if (!prueba.open(QIODevice::ReadOnly)) return kZipArchivoNoEncontrado;
  }

  // libzip writes the new archive through the safe write (ArchivoNuevo),
  // which gives it the target's name only once it is complete and on disk.
  const QString destino = QFileInfo(QDir::fromNativeSeparators(ZipArchivePath)).absoluteFilePath();
  archivos::EscrituraSegura escritura(destino);
  auto fallaEscritura = [&](const QString &causa) {
    *detalle = archivos::EscrituraSegura::MensajeDe(destino, escritura.Fallo() ? escritura.Causa() : causa);
    return kZipNoSeEscribeArchivo;
  };
  if (!escritura.Intentar([&] { escritura.Abrir(); })) return fallaEscritura(QString());
  ArchivoNuevo nuevo(escritura);
  zip_error_t error;
  zip_error_init(&error);
  struct SoltarError {
    zip_error_t *e;
    ~SoltarError() { zip_error_fini(e); }
  } soltarError{&error};
  zip_source_t *salida = zip_source_function_create(&ArchivoNuevo::Llamada, &nuevo, &error);
  if (!salida) return fallaEscritura(CausaZip(&error));
  zip_t *za = zip_open_from_source(salida, ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!za) {
    zip_source_free(salida);
    return fallaEscritura(CausaZip(&error));
  }
  zip_source_t *fuente = zip_source_file(za, QFile::encodeName(origen).constData(), 0, -1);
  if (!fuente) {
    zip_discard(za);
    return kZipArchivoNoEncontrado;
  }
  const zip_int64_t entrada = zip_file_add(za, nombre.toUtf8().constData(), fuente, ZIP_FL_ENC_UTF_8);
  if (entrada < 0) {
    zip_source_free(fuente);
    const QString causa = CausaZip(zip_get_error(za));
    zip_discard(za);
    return fallaEscritura(causa);
  }
  // Deflate at zlib's usual level: libzip's own default is the slowest one,
  // for archives hardly smaller.
  zip_set_file_compression(za, zip_uint64_t(entrada), ZIP_CM_DEFLATE, 6);
  if (zip_close(za) != 0) {
    zip_error_t *ze = zip_get_error(za);
    const QString causa = CausaZip(ze);
    const bool lectura = zip_error_code_zip(ze) == ZIP_ER_READ;
    zip_discard(za);
    if (lectura && !escritura.Fallo() && !QFile(origen).open(QIODevice::ReadOnly)) return kZipArchivoNoEncontrado;
    return fallaEscritura(causa);
  }
  if (!escritura.Intentar([&] { escritura.Confirmar(); })) return fallaEscritura(QString());
  return kZipExito;
}

qint32 ServicioZip::Extraer(const Comprobacion &comprobar, QString *detalle) {
  const QString nombre = NombreDeArchivo(ZipFileList);
  const QString carpeta = QDir::fromNativeSeparators(ZipTargetFolder);
  if (!NombreValido(nombre) || carpeta.trimmed().isEmpty() || !QFileInfo(carpeta).isDir())
    return kZipNombreInvalido;
  const QString archivo = QDir::fromNativeSeparators(ZipArchivePath);
  if (!QFileInfo(archivo).isFile()) return kZipNoSeLeeArchivo;

  int error = 0;
  zip_t *za = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!za)
    return error == ZIP_ER_OPEN || error == ZIP_ER_READ || error == ZIP_ER_NOENT ? kZipNoSeLeeArchivo
                                                                              : kZipDanado;
  struct Cerrar {
    zip_t *za;
    ~Cerrar() { zip_discard(za); }
  } cerrar{za};

  zip_int64_t indice = -1;
  if (const qint32 r = UbicarEntrada(za, nombre, &indice); r != kZipExito) return r;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(za, zip_uint64_t(indice), 0, &st) != 0) return kZipDanado;
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
    return kZipNoSoportado;
  const zip_uint64_t capacidad = CapacidadExtraccion(carpeta);
  if ((st.valid & ZIP_STAT_SIZE) && st.size > capacidad) return kZipDemasiadoGrande;

  // Deflated and stored entries are read raw and inflated here (their size
  // and CRC are known from the central directory); libzip decodes others.
  const bool crudo = (st.valid & ZIP_STAT_COMP_METHOD) && (st.valid & ZIP_STAT_SIZE) && (st.valid & ZIP_STAT_CRC) &&
                     (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method == ZIP_EM_NONE &&
                     (st.comp_method == ZIP_CM_DEFLATE || st.comp_method == ZIP_CM_STORE);
  zip_file_t *zf = zip_fopen_index(za, zip_uint64_t(indice), crudo ? ZIP_FL_COMPRESSED : 0);
  if (!zf) {
    const int ze = zip_error_code_zip(zip_get_error(za));
    return ze == ZIP_ER_COMPNOTSUPP || ze == ZIP_ER_ENCRNOTSUPP || ze == ZIP_ER_NOPASSWD
               ? kZipNoSoportado
               : kZipDanado;
  }
  struct CerrarEntrada {
    zip_file_t *zf;
    ~CerrarEntrada() { zip_fclose(zf); }
  } cerrarEntrada{zf};
  // The entry is written through the safe write: it takes the requested
  // name only once the whole entry was read, its CRC matched and it is on
  // disk.
  archivos::EscrituraSegura salida(QDir(carpeta).filePath(nombre));
  auto fallaEscritura = [&] {
    *detalle = archivos::EscrituraSegura::MensajeDe(salida.Destino(), salida.Causa());
    return kZipNoSeEscribeDestino;
  };
  if (!salida.Intentar([&] { salida.Abrir(); })) return fallaEscritura();
  LectorEntrada lector(zf, crudo, crudo && st.comp_method == ZIP_CM_DEFLATE);
  EscrituraEnParalelo escritura(salida, lector.SumarCrc());
  zip_uint64_t total = 0;
  qint32 resultado = kZipExito;
  while (char *tramo = escritura.Libre()) {
    const qint64 n = lector.Leer(tramo, EscrituraEnParalelo::kTamano);
    if (n < 0) {
      resultado = lector.Error();
      break;
    }
    if (n == 0) break;
    total += zip_uint64_t(n);
    // An entry is never written past the size it declares: what comes out
    // beyond it is damage (or a stream made to fill the disk).
    if ((st.valid & ZIP_STAT_SIZE) && total > st.size) {
      resultado = kZipCrc;
      break;
    }
    if (total > capacidad) {
      resultado = kZipDemasiadoGrande;
      break;
    }
    escritura.Lleno(n);
  }
  if (!escritura.Terminar() && resultado == kZipExito) resultado = fallaEscritura();
  if (resultado == kZipExito && (st.valid & ZIP_STAT_SIZE) && total != st.size) resultado = kZipCrc;
  if (resultado == kZipExito && lector.SumarCrc() && escritura.Crc() != st.crc) resultado = kZipCrc;
  if (resultado != kZipExito) return resultado;
  if (comprobar) {
    // The caller's check reads the file while it goes to disk; a refusal
    // leaves once the disk's work is done, and the file is dropped.
    // Naming the file for the check may fail: that is the writing's failure.
    QString temporal;
    if (!salida.Intentar([&] {
          salida.Volcar();
          temporal = salida.Temporal();
        }))
      return fallaEscritura();
    std::future<void> aDisco;
    try {
      aDisco = std::async(std::launch::async, [&salida] { salida.Terminar(); });
    } catch (const std::system_error &) {
      // No thread to be had: the file goes to disk after the check, here.
    }
    try {
      comprobar(temporal);
    } catch (...) {
      if (aDisco.valid()) aDisco.wait();
      throw;
    }
    if (!salida.Intentar([&] { aDisco.valid() ? aDisco.get() : salida.Terminar(); })) return fallaEscritura();
  }
  return salida.Intentar([&] { salida.Confirmar(); }) ? kZipExito : fallaEscritura();
}

namespace {

// A result other than success as the service's failure.
void Lanzar(const ServicioZip &zip, qint32 codigo, const QString &detalle) {
  if (codigo == kZipExito) return;
  const QString texto = zip.ZipResultText(0, codigo);
  throw db::DbError(detalle.isEmpty() ? texto : texto + " " + detalle, codigo);
}

}  // namespace

void ServicioZip::ZipCompress() {
  QString detalle;
  Lanzar(*this, Comprimir(&detalle), detalle);
}

void ServicioZip::ZipExtract(const Comprobacion &comprobar) {
  QString detalle;
  Lanzar(*this, Extraer(comprobar, &detalle), detalle);
}

QString ServicioZip::ZipResultText(int, qint32 codigo) const {
  switch (codigo) {
    case kZipExito: return "Proceso finalizado con éxito.";
    case kZipArchivoNoEncontrado: return "No se encontró el archivo a comprimir o no se puede leer.";
    case kZipNoSeEscribeArchivo: return "No se pudo escribir el archivo comprimido.";
    case kZipNoSeLeeArchivo: return "No se encontró el archivo comprimido o no se puede leer.";
    case kZipDanado: return "El archivo no es un archivo comprimido válido o está dañado.";
    case kZipEntradaNoEncontrada: return "El archivo comprimido no contiene el archivo pedido.";
    case kZipCrc: return "El contenido del archivo comprimido está dañado.";
    case kZipNoSoportado:
      return "El archivo comprimido usa un método de compresión o de cifrado no soportado.";
    case kZipNoSeEscribeDestino:
      return "No se pudo escribir el archivo extraído en la carpeta de destino.";
    case kZipNombreInvalido: return "El nombre del archivo o la carpeta indicados no son válidos.";
    case kZipDemasiadoGrande:
      return "El archivo comprimido contiene un archivo más grande de lo que se puede extraer "
             "(8 GB como máximo, o el espacio libre del disco).";
    case kZipEntradaInsegura:
      return "El archivo comprimido guarda el archivo pedido con una ruta no permitida (absoluta o "
             "con \"..\").";
    case kZipEntradaRepetida:
      return "El archivo comprimido contiene más de una entrada con el nombre pedido.";
    default: return "Error desconocido.";
  }
}

}  // namespace zipsvc

zipsvc::ServicioZip &gZip() {
  static zipsvc::ServicioZip servicio;
  return servicio;
}
