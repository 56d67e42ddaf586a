// The data-dictionary components a setup window owns: each named (tests and help find it by its
// name) and talking through the window's broker.
#pragma once

#include <QObject>
#include <QString>

#include "client/datadict/lister.h"

class TRPCBroker;

namespace zepa::setup {

template <class T>
T* Named(QObject* parent, const char* name, TRPCBroker& broker) {
  auto* component = new T(parent);
  component->setObjectName(QLatin1String(name));
  component->setRPCBroker(&broker);
  return component;
}

// A lister of `file` returning packed lines of `number` entries at a time ("*": all).
inline TFMLister* NewLister(QObject* parent, const char* name, const QString& file,
                            const QString& number, TRPCBroker& broker) {
  auto* lister = Named<TFMLister>(parent, name, broker);
  lister->FileNumber = file;
  lister->Number = number;
  lister->ListerOptions = loPackedResults;
  return lister;
}

}  // namespace zepa::setup
