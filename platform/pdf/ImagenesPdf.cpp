#include "platform/pdf/ImagenesPdf.h"

#include "platform/pdf/ArchivoPdf.h"

#include <algorithm>

namespace pdf {

namespace {

// The image's pixels as RGB bytes, and its alpha bytes when it has an alpha
// channel; `opaca` tells whether every alpha is full.
void Canales(const QImage &img, bool alfa, std::string &rgb, std::string &a, bool &opaca) {
  rgb.reserve(size_t(img.width()) * size_t(img.height()) * 3);
  opaca = true;
  for (int y = 0; y < img.height(); ++y) {
    const QRgb *fila = reinterpret_cast<const QRgb *>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      rgb += char(qRed(fila[x]));
      rgb += char(qGreen(fila[x]));
      rgb += char(qBlue(fila[x]));
      if (alfa) {
        a += char(qAlpha(fila[x]));
        opaca = opaca && qAlpha(fila[x]) == 255;
      }
    }
  }
}

}  // namespace

void Imagenes::Limpiar() {
  imagenes_.clear();
  spool_.reset();
  compresor_.Soltar();
}

int Imagenes::Registrar(const QImage &img, const QRectF &sr, Archivo &archivo) {
  for (size_t i = 0; i < imagenes_.size(); ++i)
    if (imagenes_[i].clave == img.cacheKey() && imagenes_[i].fuente == sr) return int(i);
  QImage recorte = sr.toAlignedRect() == img.rect() ? img : img.copy(sr.toAlignedRect());
  if (recorte.isNull()) return -1;
  const bool alfa = recorte.hasAlphaChannel();
  recorte = recorte.convertToFormat(alfa ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (!spool_) {
    spool_ = std::make_unique<QTemporaryFile>();
    if (!spool_->open()) {
      spool_.reset();
      archivo.Fallar(QStringLiteral("no se pudo crear un archivo temporal"));
      return -1;
    }
  }
  Imagen im;
  im.clave = img.cacheKey();
  im.fuente = sr;
  im.ancho = recorte.width();
  im.alto = recorte.height();
  std::string rgb, a;
  bool opaca = true;
  Canales(recorte, alfa, rgb, a, opaca);
  if (!Guardar(rgb, im.datos, im.largo) || (alfa && !opaca && !Guardar(a, im.mascara, im.largoMascara))) {
    archivo.Fallar(QStringLiteral("no se pudo escribir un archivo temporal"));
    return -1;
  }
  imagenes_.push_back(im);
  return int(imagenes_.size()) - 1;
}

// Compresses `datos` to the spool's end: where and how long they are there.
bool Imagenes::Guardar(const std::string &datos, qint64 &lugar, qint64 &largo) {
  if (!compresor_.Comprimir(datos.data(), datos.size())) return false;
  const std::string &comprimido = compresor_.Salida();
  lugar = spool_->pos();
  largo = qint64(comprimido.size());
  return spool_->write(comprimido.data(), largo) == largo;
}

int Imagenes::Escribir(Archivo &archivo, int n, std::string &recursos) {
  for (size_t i = 0; i < imagenes_.size(); ++i) {
    Recurso(recursos, "/Im", qint64(i) + 1, n);
    EscribirImagen(archivo, imagenes_[i], n);
    n += imagenes_[i].mascara >= 0 ? 2 : 1;
  }
  return n;
}

// The image as object `n`, its bytes copied from the spool, and its alpha
// as object n + 1 when it has one.
void Imagenes::EscribirImagen(Archivo &archivo, const Imagen &im, int n) {
  auto escribir = [&](qint64 lugar, qint64 largo, const char *espacio, int mascara) {
    std::string s = "<< /Type /XObject /Subtype /Image /Width ";
    Ent(s, im.ancho);
    s += " /Height ";
    Ent(s, im.alto);
    s += " /ColorSpace /";
    s += espacio;
    s += " /BitsPerComponent 8 /Filter /FlateDecode /Length ";
    Ent(s, largo);
    if (mascara > 0) {
      s += " /SMask ";
      Ent(s, mascara);
      s += " 0 R";
    }
    s += " >>\nstream\n";
    archivo.Escribir(s);
    // A spool that does not give back every byte would leave the stream
    // shorter than its length says: the file is not written.
    qint64 falta = spool_->seek(lugar) ? largo : -1;
    while (falta > 0) {
      const QByteArray tramo = spool_->read(std::min<qint64>(falta, 1 << 16));
      if (tramo.isEmpty()) break;
      archivo.Escribir(tramo);
      falta -= tramo.size();
    }
    if (falta != 0) archivo.Fallar(QStringLiteral("no se pudo leer un archivo temporal"));
    archivo.Escribir("\nendstream\nendobj\n");
  };
  archivo.Objeto(n);
  escribir(im.datos, im.largo, "DeviceRGB", im.mascara >= 0 ? n + 1 : 0);
  if (im.mascara >= 0) {
    archivo.Objeto(n + 1);
    escribir(im.mascara, im.largoMascara, "DeviceGray", 0);
  }
}

}  // namespace pdf
