// The server and port named on the command line ("S=host", "PORT=9250", names in any case).
#pragma once

#include <QString>
#include <QStringList>

namespace zepa::mainwin {

struct ServerArgs {
  QString server;  // empty: not given
  QString port;    // empty: not given
  bool complete() const { return !server.isEmpty() && !port.isEmpty(); }
};

// Reads every argument written as name "=" value: "S" or "SERVER" give the server, "P" or
// "PORT" the port. The value is the text after the first "=", up to a second "=" if any.
ServerArgs ParseServerArgs(const QStringList& arguments);

}  // namespace zepa::mainwin
