// The images of a PDF document: each one drawn is kept once, its pixels
// (and alpha) compressed in a spool file while the pages are drawn, and
// written as image objects at the document's end. Internal to the PDF
// writer.
#pragma once

#include "platform/pdf/ArchivoPdf.h"

#include <QImage>
#include <QRectF>
#include <QTemporaryFile>
#include <memory>
#include <string>
#include <vector>

namespace pdf {

class Imagenes {
 public:
  void Limpiar();

  // The image's number among those drawn (from 0; the resources name image
  // i /Im(i+1)), added to the spool the first time; -1 when there is
  // nothing to draw, or when the spool cannot keep it, which fails
  // `archivo`.
  int Registrar(const QImage &img, const QRectF &sr, Archivo &archivo);

  // Writes each image as an object numbered from `n` (and its alpha, when
  // not all opaque, as the next one), adds them to the resources' XObject
  // dictionary `recursos`, and gives the next number.
  int Escribir(Archivo &archivo, int n, std::string &recursos);

 private:
  // An image drawn, its pixels (and alpha) compressed in the spool file.
  struct Imagen {
    qint64 clave = 0;
    QRectF fuente;
    int ancho = 0, alto = 0;
    qint64 datos = 0, largo = 0;
    qint64 mascara = -1, largoMascara = 0;
  };

  bool Guardar(const std::string &datos, qint64 &lugar, qint64 &largo);
  void EscribirImagen(Archivo &archivo, const Imagen &im, int n);

  std::vector<Imagen> imagenes_;
  std::unique_ptr<QTemporaryFile> spool_;
  Compresor compresor_;  // an image's compressed bytes on their way to the spool
};

}  // namespace pdf
