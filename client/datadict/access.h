// TFMAccess: the base of every data-dictionary component. It holds the broker link, checks it
// and the component's required properties before a call, and reads the help and error sections
// that any data-dictionary procedure may append to its result lines.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

#include "client/broker/broker.h"
#include "client/datadict/value_objects.h"

// The two refusals of a component before anything is sent.
class EFMComponentError : public std::runtime_error {
 public:
  explicit EFMComponentError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& Message() const { return message_; }

 private:
  QString message_;
};
class ENoBrokerLink : public EFMComponentError {
  using EFMComponentError::EFMComponentError;
};
class EMissingProp : public EFMComponentError {
  using EFMComponentError::EFMComponentError;
};

using TFMErrorList = std::vector<std::unique_ptr<TFMErrorObj>>;

class TFMAccess : public QObject {
  Q_OBJECT
 public:
  explicit TFMAccess(QObject* parent = nullptr);
  ~TFMAccess() override;

  // Not owned; dropped when the broker is destroyed.
  TRPCBroker* RPCBroker() const { return broker_; }
  void setRPCBroker(TRPCBroker* broker) { broker_ = broker; }

  // The errors of the last call, and the help read since the last ClearErrors.
  const TFMErrorList& Errors() const { return errors_; }
  const TFMHelpList& HelpList() const { return help_; }
  // The message lines of the last call's errors, joined by CR; empty when there were none.
  QString ErrorText() const;
  // True once any result of this component had a help section.
  bool HelpAvailable() const { return helpAvailable_; }

  // Read one section from the index of its begin marker; `index` ends on the last line read.
  // A count that runs past the last line stops there.
  virtual void ReadErrorSection(const QStringList& lines, int& index);
  virtual void AddError(std::unique_ptr<TFMErrorObj> error);
  virtual void ReadHelpSection(const QStringList& lines, int& index);
  virtual void AddHelp(std::shared_ptr<TFMHelpObj> help);
  virtual void ClearHelp();
  // Every error in its own modal window, in order.
  virtual void ShowErrors() const;
  virtual void ClearErrors();  // also ClearHelp
  // The help section, then the error section, wherever they stand in the result.
  virtual void ReadResultSections(const QStringList& lines);
  // One help entry from its header line (index on it) and the help lines after it.
  virtual std::shared_ptr<TFMHelpObj> ReadHelpEntry(const QStringList& lines, int& index,
                                                    const QString& header);

  // Raises ENoBrokerLink without a broker; otherwise prepares the broker for a call.
  bool CheckBrokerLink();
  // Raises EMissingProp naming the last missing property of the component's class.
  bool CheckRequiredProperties();

 protected:
  struct Required {
    bool missing;
    const char* label;  // " File Number"
  };
  // The component's required properties, in the order they are checked.
  virtual std::vector<Required> RequiredProperties() const { return {}; }

  void DiscardErrors() { errors_.clear(); }
  // Names the procedure on the broker and returns it; after CheckBrokerLink, which emptied
  // the parameters.
  TRPCBroker& StartCall(const QString& procedure);

 private:
  QPointer<TRPCBroker> broker_;
  TFMErrorList errors_;
  TFMHelpList help_;
  bool helpAvailable_ = false;
};
