// The calls behind the patient lists: a builder with its list parameter and the block read.
// Every call goes through the shell's broker.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zepa::session {

// Named subscripts of a list parameter with their values, in the order they are sent. Names are
// given bare ("JOB"); they travel as M string subscripts ("\"JOB\"").
using Subscripts = QList<QPair<QString, QString>>;

// The text as a whole number; EConvertError when it is not one (an empty text included).
int ToInteger(const QString& text);

// Runs `procedure` with one list parameter (".SC") holding the subscripts; its result lines.
QStringList CallWithList(const QString& procedure, const Subscripts& subscripts);

// "SC GET PAT BLOCK": the patient lines from entry `blockStart` to `blockEnd` of the job;
// `last` is the build's total as the text to send.
QStringList ReadBlockLines(const QString& jobKind, const QString& jobNumber, int blockStart,
                           int blockEnd, const QString& last);

}  // namespace zepa::session
