/*
 * Drives a test server through the client's own filer and gets, with a new component on the
 * fixture's broker for each call. When adding, plain values become FDA nodes and word-processing
 * fields become registered controls; one Update then files both together, so a refusal covers the
 * whole entry. Errors from either component are flattened into one string and thrown as
 * std::runtime_error.
 */
#include "tests/client/datadict/dd_server.h"

#include <stdexcept>

#include "client/datadict/data_control.h"
#include "client/datadict/filer.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/install_datadict_ui.h"

namespace zepa::test {
namespace {

// The lines of a word-processing field, handed to the filer as a memo would hand them.
class TextLines : public TFMDataControl {
 public:
  TextLines(const QString& file, const QString& field, const QStringList& lines) : lines_(lines) {
    FMFile = file;
    FMField = field;
    SetIENS(QStringLiteral("+1"));
  }
  void Fill(const TFMFieldObj&) override {}
  void Commit() override {}
  QObject* ControlObject() override { return nullptr; }
  std::optional<QStringList> WordProcessingLines() const override { return lines_; }

 private:
  QStringList lines_;
};

QString ErrorText(const TFMAccess& component) {
  QStringList texts;
  for (const auto& e : component.Errors())
    texts << e->ErrorNumber + QLatin1Char(' ') + e->MessageLines.join(QLatin1Char(' '));
  return texts.join(QStringLiteral("; "));
}

}  // namespace

DataDictServer::DataDictServer() {
  InstallDataDictWidgets();
  signOn();
}

QString DataDictServer::Add(const QString& file, const FieldValues& values,
                            const std::vector<std::pair<QString, QStringList>>& text) {
  TFMFiler filer;
  filer.setRPCBroker(&broker());
  for (const auto& [field, value] : values) filer.AddFDA(file, QStringLiteral("+1"), field, value);
  // RegisterChange is handed raw pointers, so the controls are kept here until Update has run.
  // Holding them through unique_ptr keeps their addresses fixed when the vector grows.
  std::vector<std::unique_ptr<TextLines>> memos;
  for (const auto& [field, lines] : text) {
    memos.push_back(std::make_unique<TextLines>(file, field, lines));
    filer.RegisterChange(memos.back().get());
  }
  if (!filer.Update())
    throw std::runtime_error(("adding to " + file + ": " + ErrorText(filer)).toStdString());
  // The placeholder went in as "+1", but results are looked up with the trailing comma, as "+1,".
  return filer.NewIEN(QStringLiteral("+1,"));
}

TFMFieldObj DataDictServer::Read(const QString& file, const QString& iens, const QString& field) {
  TFMGets gets;
  gets.setRPCBroker(&broker());
  gets.FileNumber = file;
  gets.SetIENS(iens);
  gets.FieldNumbers = QStringList{field};
  gets.GetData();
  if (!gets.Errors().empty()) throw std::runtime_error(ErrorText(gets).toStdString());
  const TFMFieldObj* f = gets.FieldObj(field);
  // A field that is missing without an error comes back as an empty object, not as an exception.
  return f ? *f : TFMFieldObj();
}

void DataDictServer::ForgetShown() {
  dialogs().messages.clear();
  dialogs().dialogs.clear();
  dialogs().prompts.clear();
  dialogs().helps.clear();
  dialogs().failures.clear();
}

}  // namespace zepa::test
