/*
 * Turns the help and error sections of a result into objects, and prepares the broker for the
 * calls that produce such results. ReadResultSections finds each begin marker and hands its index
 * to a section reader, which moves that shared index forward line by line until the end marker or
 * the last line. The readers append to the lists, so entries of earlier results stay until they
 * are cleared. A call runs CheckBrokerLink before StartCall.
 */
#include "client/datadict/access.h"

#include "client/datadict/iens.h"

using zepa::datadict::Piece;
using zepa::datadict::PieceCountValue;

namespace {

const QString kBeginErrors = QStringLiteral("[BEGIN_diERRORS]");
const QString kEndErrors = QStringLiteral("[END_diERRORS]");
const QString kBeginHelp = QStringLiteral("[BEGIN_diHELP]");
const QString kEndHelp = QStringLiteral("[END_diHELP]");

// Appends the next `count` lines after `index` to `into`, stopping at the last line.
void TakeLines(const QStringList& lines, int& index, int count, QStringList& into) {
  // The index is raised before reading, so it rests on the last line taken and the caller's next
  // ++index lands on a fresh one.
  for (int i = 0; i < count && index < lines.size() - 1; ++i) into.append(lines[++index]);
}

}  // namespace

TFMAccess::TFMAccess(QObject* parent) : QObject(parent) {}

TFMAccess::~TFMAccess() = default;

void TFMAccess::ReadErrorSection(const QStringList& lines, int& index) {
  while (index < lines.size() - 1) {
    const QString& header = lines[++index];
    if (header == kEndErrors) return;
    auto error = std::make_unique<TFMErrorObj>();
    error->ErrorNumber = Piece(header, 1);
    error->FileNumber = Piece(header, 3);
    error->IENS = Piece(header, 4);
    error->FieldNumber = Piece(header, 5);
    // Parameters precede message lines, so these two calls must keep their order. With 2 in piece
    // 2 and 1 in piece 6, the first line after the header is a parameter and the next two are the
    // message.
    TakeLines(lines, index, PieceCountValue(header, 6), error->Parameters);
    TakeLines(lines, index, PieceCountValue(header, 2), error->MessageLines);
    AddError(std::move(error));
  }
}

void TFMAccess::AddError(std::unique_ptr<TFMErrorObj> error) {
  errors_.push_back(std::move(error));
}

std::shared_ptr<TFMHelpObj> TFMAccess::ReadHelpEntry(const QStringList& lines, int& index,
                                                     const QString& header) {
  auto help = std::make_shared<TFMHelpObj>();
  help->FileNumber = Piece(header, 1);
  help->FieldNumber = Piece(header, 2);
  TakeLines(lines, index, PieceCountValue(header, 4), help->HelpLines);
  return help;
}

void TFMAccess::ReadHelpSection(const QStringList& lines, int& index) {
  while (index < lines.size() - 1) {
    const QString& header = lines[++index];
    if (header == kEndHelp) break;
    AddHelp(ReadHelpEntry(lines, index, header));
  }
  // Set even when the section held no entry, and not reset by ClearHelp.
  helpAvailable_ = true;
}

void TFMAccess::AddHelp(std::shared_ptr<TFMHelpObj> help) {
  help_.push_back(std::move(help));
}

void TFMAccess::ClearHelp() {
  help_.clear();
}

QString TFMAccess::ErrorText() const {
  QStringList lines;
  for (const auto& error : errors_) lines << error->MessageLines;
  return lines.join(QLatin1Char('\r'));
}

void TFMAccess::ShowErrors() const {
  for (const auto& error : errors_) error->Show(helpAvailable_, help_);
}

void TFMAccess::ClearErrors() {
  errors_.clear();
  ClearHelp();
}

void TFMAccess::ReadResultSections(const QStringList& lines) {
  // indexOf gives -1 for an absent marker, which skips that section. The second search starts
  // again from the top, so either section may come first.
  int index = int(lines.indexOf(kBeginHelp));
  if (index >= 0) ReadHelpSection(lines, index);
  index = int(lines.indexOf(kBeginErrors));
  if (index >= 0) ReadErrorSection(lines, index);
}

bool TFMAccess::CheckBrokerLink() {
  if (!broker_)
    throw ENoBrokerLink(QLatin1Char('"') + objectName() +
                        QStringLiteral("\" is not associated with a Broker link.\r\n"
                                       "Please contact developer for assistance"));
  broker_->setClearResults(true);
  broker_->setClearParameters(true);
  broker_->setRpcVersion(QStringLiteral("1"));
  return true;
}

bool TFMAccess::CheckRequiredProperties() {
  const char* missing = nullptr;
  // No break here: each missing property overwrites the one before, so the last in the list is
  // named.
  for (const Required& r : RequiredProperties())
    if (r.missing) missing = r.label;
  if (missing)
    throw EMissingProp(objectName() + QLatin1String(missing) +
                       QStringLiteral(" is not initialized"));
  return true;
}

// Dereferences the broker without a test of its own, so CheckBrokerLink has to have passed.
TRPCBroker& TFMAccess::StartCall(const QString& procedure) {
  broker_->setRemoteProcedure(procedure);
  return *broker_;
}
