// The one shape in which the program's rules and services fail. A header
// of its own, without the data layer's other declarations: the file
// services (platform/archivos), which the data layer itself uses, throw it
// too.
#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// An error of the data engine, of this layer or of a rules routine: the one
// shape in which rules code fails. `Description` is the complete text a
// handler shows to the user; `Number` an engine code (SQLite's; the file
// services give the one that fits the system's cause, see
// archivos::FallaArchivo), a service's own code where it says so (the zip
// service's), or 0 for a failure the program itself states. `SinIcono`: the message is shown
// without an icon (a few messages have always been shown that way).
class DbError : public std::runtime_error {
 public:
  explicit DbError(const QString &description, int number = 0)
      : std::runtime_error(description.toStdString()), Description(description), Number(number) {}
  QString Description;
  int Number;
  bool SinIcono = false;
};

}  // namespace db
