/*
 * Picks the server and port out of the program's arguments and ignores the rest.
 */
#include "client/mainwin/main/command_line.h"

namespace zepa::mainwin {

ServerArgs ParseServerArgs(const QStringList& arguments) {
  ServerArgs args;
  for (const QString& argument : arguments) {
    if (!argument.contains(QLatin1Char('='))) continue;
    const QString name = argument.section(QLatin1Char('='), 0, 0).toUpper();
    const QString value = argument.section(QLatin1Char('='), 1, 1);
    // When a name is given twice the later argument wins, and "S=" leaves the server empty, which
    // counts as not given.
    if (name == QLatin1String("S") || name == QLatin1String("SERVER"))
      args.server = value;
    else if (name == QLatin1String("P") || name == QLatin1String("PORT"))
      args.port = value;
  }
  return args;
}

}  // namespace zepa::mainwin
