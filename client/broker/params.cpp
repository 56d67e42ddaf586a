/*
 * Holds the parameters of a call and turns them into their wire form. TParams makes records on
 * demand, each record owns a TMult, and WireParams walks the slots in order to encode them. TMult
 * pairs a vector, which keeps the order, with a hash from folded subscript to position, and both
 * must change together. Objects are owned through their QObject parents, and ListName climbs the
 * same chain to name a list in an error.
 */
#include "client/broker/params.h"

#include <stdexcept>

#include "client/broker/wire_text.h"

// --- TMult -----------------------------------------------------------------------------------

TMult::TMult(QObject* parent) : QObject(parent) {}

// A list outside a TParams gets its bare name. Inside one, the list "Mult" in slot 2 of an unnamed
// broker becomes "TRPCBroker_instance.Param[2].Mult".
QString TMult::ListName() const {
  QString name = objectName().isEmpty() ? QStringLiteral("TMult_instance") : objectName();
  auto* record = qobject_cast<const TParamRecord*>(parent());
  auto* params = record ? qobject_cast<const TParams*>(record->parent()) : nullptr;
  if (!params) return name;
  QObject* broker = params->parent();
  QString owner = broker && !broker->objectName().isEmpty() ? broker->objectName()
                                                            : QStringLiteral("TRPCBroker_instance");
  return owner + QStringLiteral(".Param[") + QString::number(params->IndexOf(record)) +
         QStringLiteral("].") + name;
}

QString TMult::Item(const QString& subscript) const {
  int at = Position(subscript);
  if (at < 0)
    throw std::out_of_range(
        (ListName() + QLatin1Char('[') + subscript + QStringLiteral("]\r\nis undefined"))
            .toStdString());
  return entries_[size_t(at)].value;
}

void TMult::setItem(const QString& subscript, const QString& value) {
  QString key = Key(subscript);
  auto it = positions_.constFind(key);
  if (it != positions_.constEnd()) {
    // Only the value changes: after "ABC", setting "abc" keeps the first spelling and the place in
    // the order.
    entries_[size_t(it.value())].value = value;
    return;
  }
  // Count() is the new entry's index only while the entry is not yet appended, so this insert has
  // to come first.
  positions_.insert(key, Count());
  entries_.push_back({subscript, value});
}

QString TMult::First() const {
  return entries_.empty() ? QString() : entries_.front().subscript;
}
QString TMult::Last() const {
  return entries_.empty() ? QString() : entries_.back().subscript;
}

QString TMult::Order(const QString& subscript, int direction) const {
  if (subscript.isEmpty()) return direction >= 1 ? First() : Last();
  int at = Position(subscript);
  // A missing subscript gives the same empty text as running off either end.
  if (at < 0 || direction == 0) return {};
  int next = direction > 0 ? at + 1 : at - 1;
  return next >= 0 && next < Count() ? entries_[size_t(next)].subscript : QString();
}

int TMult::Position(const QString& subscript) const {
  return positions_.value(Key(subscript), -1);
}

void TMult::Assign(const TMult& source) {
  // Without this check, Clear() would empty the source before it is copied.
  if (&source == this) return;
  Clear();
  entries_.reserve(source.entries_.size());
  for (const Entry& e : source.entries_) setItem(e.subscript, e.value);
}

void TMult::Assign(const QStringList& lines) {
  Clear();
  entries_.reserve(size_t(lines.size()));
  for (qsizetype i = 0; i < lines.size(); ++i) setItem(QString::number(i), lines[i]);
}

void TMult::Clear() {
  entries_.clear();
  positions_.clear();
}

// --- TParamRecord ----------------------------------------------------------------------------

TParamRecord::TParamRecord(QObject* parent) : QObject(parent), mult_(new TMult(this)) {
  mult_->setObjectName(QStringLiteral("Mult"));
}

// --- TParams ---------------------------------------------------------------------------------

TParams::TParams(QObject* parent) : QObject(parent) {}

TParams::~TParams() {
  Clear();
}

TParamRecord& TParams::operator[](int index) {
  if (index < 0 || index >= kMaxCount)
    throw std::out_of_range("Param[" + std::to_string(index) + "] is out of range");
  // Using index 3 on an empty list makes Count() 4, with slots 0 to 2 left null until they are
  // reached.
  if (index >= Count()) slots_.resize(size_t(index) + 1, nullptr);
  TParamRecord*& slot = slots_[size_t(index)];
  if (!slot) slot = new TParamRecord(this);
  return *slot;
}

int TParams::IndexOf(const TParamRecord* record) const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i] == record) return int(i);
  return -1;
}

void TParams::Clear() {
  // Deleting a child also takes it off its parent's list, so the QObject destructor does not
  // delete it again. References obtained from operator[] end here.
  for (TParamRecord* record : slots_) delete record;
  slots_.clear();
}

void TParams::Assign(const TParams& source) {
  if (&source == this) return;
  Clear();
  for (int i = 0; i < source.Count(); ++i) {
    // Indexing makes the record even when the source slot is empty, so the copy has the same
    // Count() with an undefined record in that place.
    TParamRecord& to = (*this)[i];
    if (const TParamRecord* from = source.slots_[size_t(i)]) {
      to.setValue(from->Value());
      to.setKind(from->Kind());
      to.Mult().Assign(from->Mult());
    }
  }
}

std::vector<zepa::wire::Param> TParams::WireParams() {
  using zepa::broker::Unsendable;
  using zepa::broker::WireBytes;
  std::vector<zepa::wire::Param> out;
  out.reserve(slots_.size());
  for (int i = 0; i < Count(); ++i) {
    // Fills an empty slot with an undefined record, so each index still has its place in the
    // result.
    TParamRecord& record = (*this)[i];
    // Names are made only for the error of a text that cannot travel.
    auto name = [i] { return QStringLiteral("Param[%1]").arg(i); };
    zepa::wire::Param p;
    // The number is passed through unchanged, so TParamType and wire::Kind must agree value by
    // value.
    p.kind = static_cast<zepa::wire::Kind>(record.Kind());
    if (record.Kind() == TParamType::list) {
      record.setValue(QStringLiteral(".x"));
      TMult& mult = record.Mult();
      p.list.reserve(size_t(mult.Count()));
      for (int at = 0; at < mult.Count(); ++at) {
        const QString& sub = mult.SubscriptAt(at);
        if (mult.ValueAt(at).isEmpty())
          mult.setItem(sub, QString(QChar(zepa::wire::kEmptyListValue)));
        auto entry = [&] { return name() + QStringLiteral(".Mult[") + sub + QLatin1Char(']'); };
        std::optional<std::string> subBytes = WireBytes(sub);
        // Unsendable raises the error and does not return, which the dereferences below rely on.
        if (!subBytes) Unsendable(entry() + QStringLiteral(" subscript"), sub);
        std::optional<std::string> valueBytes = WireBytes(mult.ValueAt(at));
        if (!valueBytes) Unsendable(entry(), mult.ValueAt(at));
        p.list.emplace_back(std::move(*subBytes), std::move(*valueBytes));
      }
    } else if (record.Kind() != TParamType::undefined) {
      std::optional<std::string> bytes = WireBytes(record.Value());
      if (!bytes) Unsendable(name(), record.Value());
      p.value = std::move(*bytes);
    }
    out.push_back(std::move(p));
  }
  return out;
}
