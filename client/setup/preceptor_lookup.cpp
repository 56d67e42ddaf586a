/*
 * Fills a list of positions from the server while the dialog is being built, and hands the chosen
 * one back through SelectedIEN and SelectedName. The fetch runs inside the constructor, so the
 * list is filled, or its errors shown, before the caller runs the dialog. OK and a double click
 * both end in Choose, which accepts only with a number and a name in hand.
 */
#include "client/setup/preceptor_lookup.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/datadict/entry_line.h"
#include "client/datadict/lister.h"
#include "common/dd_numbers.h"

namespace zepa::setup {

TfrmPreceptLkp::TfrmPreceptLkp(TRPCBroker& broker, const QString& positionIEN, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TfrmPreceptLkp"));
  setWindowTitle(QStringLiteral("Select Preceptor Position"));
  ltrPreceptors = new TFMLister(this);
  ltrPreceptors->setObjectName(QStringLiteral("ltrPreceptors"));
  ltrPreceptors->setRPCBroker(&broker);
  ltrPreceptors->FileNumber = dd_numbers::team_position::kFile;
  ltrPreceptors->Number = QStringLiteral("*");
  ltrPreceptors->ListerOptions = loPackedResults;
  // The server evaluates this for each candidate, with Y as the candidate's entry number. For
  // positionIEN 12 it reads I $$OKPREC^SCMCLK(12,Y,DT).
  ltrPreceptors->Screen =
      QStringLiteral("I $$OKPREC^SCMCLK(") + positionIEN + QStringLiteral(",Y,DT)");
  auto* layout = new QVBoxLayout(this);
  lstPreceptors = new QListWidget(this);
  lstPreceptors->setObjectName(QStringLiteral("lstPreceptors"));
  layout->addWidget(lstPreceptors, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OKBtn = new QPushButton(QStringLiteral("&OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, &TfrmPreceptLkp::Choose);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(lstPreceptors, &QListWidget::itemDoubleClicked, this, &TfrmPreceptLkp::Choose);

  ltrPreceptors->FetchList(nullptr);
  if (!ltrPreceptors->Errors().empty()) ltrPreceptors->ShowErrors();
  for (int i = 0; i < ltrPreceptors->RecordList.Count(); ++i) {
    const QString line = EntryLine(ltrPreceptors, i);
    // section counts from 0, so "34^DAY NURSE" shows DAY NURSE and keeps 34 as the item's user
    // data for Choose.
    auto* item = new QListWidgetItem(line.section(QLatin1Char('^'), 1, 1), lstPreceptors);
    item->setData(Qt::UserRole, line.section(QLatin1Char('^'), 0, 0));
  }
}

void TfrmPreceptLkp::Choose() {
  QListWidgetItem* item = lstPreceptors->currentItem();
  // With no current row both strings end up empty, and OK then acts like Cancel.
  SelectedIEN = item ? item->data(Qt::UserRole).toString() : QString();
  SelectedName = item ? item->text() : QString();
  if (SelectedIEN.isEmpty() || SelectedName.isEmpty())
    reject();
  else
    accept();
}

}  // namespace zepa::setup
