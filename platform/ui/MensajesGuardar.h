// Part of the message and dialog seam (Mensajes.h): a file chooser for
// saving one file that does not ask before an existing file is chosen (the
// caller replaces it whole). In test mode it answers like the other
// choosers, with the pre-set path.
#pragma once

#include <QString>

class QWidget;

namespace ui {

QString ElegirArchivoGuardarSinConfirmar(QWidget *owner, const QString &titulo,
                                         const QString &inicial, const QString &filtro);

}  // namespace ui
