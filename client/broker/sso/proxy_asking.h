// One asking of a proxy on a thread of its own, handed back to the GUI thread.
//
// The thread and this object share a reference-counted slot: the thread owns its TAPi through
// it and writes the answer once, under the slot's lock, unless the asking was abandoned. When
// this object goes before the answer came (time limit, Cancel), the slot is marked abandoned,
// the TAPi is cancelled and the thread ends by itself, freeing what it holds; its answer is
// never read.
#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

namespace zepa::broker::sso {

class TAPi;

class ProxyAsking : public QObject {
  Q_OBJECT
 public:
  // Starts asking through `api`; until the answer comes, answer() is `preset`.
  ProxyAsking(std::shared_ptr<TAPi> api, const QString& preset, QObject* parent = nullptr);
  ~ProxyAsking() override;
  ProxyAsking(const ProxyAsking&) = delete;
  ProxyAsking& operator=(const ProxyAsking&) = delete;

  // Waits up to `limit` for the answer, without the GUI; true when it came.
  bool wait(std::chrono::milliseconds limit);
  // The proxy's answer, "-1^" + the failure's message, or the preset while none came. Abandons
  // the asking: a later answer is never taken.
  QString take();

 signals:
  // The answer came (queued to the thread of this object).
  void answered();

 private:
  struct Slot;
  std::shared_ptr<Slot> slot_;
};

}  // namespace zepa::broker::sso
