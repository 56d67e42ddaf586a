/*
 * Runs the blocking Ask on a detached thread and passes its outcome through a locked slot.
 * Whichever comes first under the lock, the answer or take, decides what the caller gets.
 */
#include "client/broker/sso/proxy_asking.h"

#include <QMetaObject>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "client/broker/sso/auth_proxy.h"

namespace zepa::broker::sso {

struct ProxyAsking::Slot {
  std::mutex mutex;
  std::condition_variable done;
  bool answered = false, abandoned = false;
  QString answer;
  ProxyAsking* owner = nullptr;  // cleared when abandoned, under the lock
  std::shared_ptr<TAPi> api;
};

ProxyAsking::ProxyAsking(std::shared_ptr<TAPi> api, const QString& preset, QObject* parent)
    : QObject(parent), slot_(std::make_shared<Slot>()) {
  slot_->answer = preset;
  slot_->owner = this;
  slot_->api = std::move(api);
  // Captures the slot and not this, so the thread can outlive the object.
  std::thread([slot = slot_] {
    QString answer;
    try {
      answer = slot->api->Ask();
    } catch (const std::exception& e) {
      answer = QStringLiteral("-1^") + QString::fromStdString(e.what());
    }
    std::lock_guard lock(slot->mutex);
    if (slot->abandoned) return;
    slot->answer = answer;
    slot->answered = true;
    slot->done.notify_all();
    // Posted while the lock is held: take needs the same lock, so the owner cannot be destroyed
    // before the call is queued.
    QMetaObject::invokeMethod(slot->owner, &ProxyAsking::answered, Qt::QueuedConnection);
  }).detach();
}

ProxyAsking::~ProxyAsking() {
  take();
}

bool ProxyAsking::wait(std::chrono::milliseconds limit) {
  std::unique_lock lock(slot_->mutex);
  return slot_->done.wait_for(lock, limit, [this] { return slot_->answered; });
}

QString ProxyAsking::take() {
  std::lock_guard lock(slot_->mutex);
  if (!slot_->abandoned) {
    // A second take, as from the destructor, changes nothing and returns the same text.
    slot_->abandoned = true;
    slot_->owner = nullptr;
    if (!slot_->answered) slot_->api->Cancel();
  }
  return slot_->answer;
}

}  // namespace zepa::broker::sso
