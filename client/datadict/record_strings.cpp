/*
 * Searches and copies the text lines; IndexOf scans from the front, so of duplicate lines the
 * lowest index wins.
 */
#include "client/datadict/record_strings.h"

int TFMRecordStrings::IndexOf(const QString& text) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].text == text) return int(i);
  return -1;
}

QStringList TFMRecordStrings::Strings() const {
  QStringList out;
  out.reserve(qsizetype(items_.size()));
  for (const Item& item : items_) out.append(item.text);
  return out;
}
