/*
 * Shows a server failure in a modal window and prints it on request. InstallErrorReport hands
 * TScError a callback, which builds a window for each error, fills it through ShowReport and runs
 * it until the user closes it. ShowReport must come before printing, because cmdPrintClick takes
 * its header from the panels and its body from the lines kept there.
 */
#include "client/reports/error_report.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

#include <exception>

#include "client/session/sc_error.h"
#include "client/ui/dialogs.h"
#include "client/ui/fonts.h"
#include "client/ui/text_printer.h"
#include "ui_error_report.h"

TfrmErrorRpt::TfrmErrorRpt(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::TfrmErrorRpt>()) {
  ui_->setupUi(this);
  // Must follow setupUi, which gives the window the size that is frozen here.
  setFixedSize(size());
  ui_->memErrors->setFont(zepa::ui::FixedPitchFont());
  connect(ui_->cmdPrint, &QPushButton::clicked, this, &TfrmErrorRpt::cmdPrintClick);
  connect(ui_->cmdClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_->cmdHelp, &QPushButton::clicked, this, [] { zepa::ui::ShowHelp(0); });
}

TfrmErrorRpt::~TfrmErrorRpt() = default;

void TfrmErrorRpt::ShowReport(const QString& processName, const QString& errorCount,
                              const QStringList& lines) {
  // Kept for cmdPrintClick, which prints these lines and not the text of the memo.
  lines_ = lines;
  ui_->pnlProcess->setText(QStringLiteral(" Process: ") + processName);
  ui_->pnlErrorCnt->setText(QStringLiteral(" Errors: ") + errorCount);
  // This number is counted here, while the error count is shown as the caller passed it, so the
  // two may differ.
  ui_->pnlLineCnt->setText(QStringLiteral(" Lines: ") + QString::number(lines.size()));
  ui_->memErrors->setPlainText(lines.join(QLatin1Char('\n')));
}

// The header line, a rule of 58 "=", an empty line, then the message lines.
void TfrmErrorRpt::cmdPrintClick() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  // Cancelling the dialog leaves before a TextPrinter exists, so nothing is printed.
  if (zepa::ui::Exec(dialog) != QDialog::Accepted) return;
  // Qt does not support exceptions leaving a slot, so a printing failure ends here as a message.
  try {
    zepa::ui::TextPrinter out(printer, ui_->memErrors->font());
    out.WriteLine(ui_->pnlProcess->text() + QStringLiteral("    ") + ui_->pnlErrorCnt->text());
    out.WriteLine(QString(58, QLatin1Char('=')));
    out.WriteLine(QString());
    for (const QString& line : lines_) out.WriteLine(line);
  } catch (const std::exception& e) {
    zepa::ui::MessageDlg(zepa::ui::MsgKind::Error, QString::fromUtf8(e.what()),
                         zepa::ui::Button::Ok);
  }
}

void InstallErrorReport() {
  // The lambda captures nothing, so it can outlive this call. With no active window the parent is
  // null and the report opens as a top-level window.
  TScError::SetReportWindow([](const TScError& error) {
    TfrmErrorRpt window(QApplication::activeWindow());
    window.ShowReport(error.ProcessName(), error.ErrorCount(), error.Lines());
    zepa::ui::Exec(window);
  });
}
