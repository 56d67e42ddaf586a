/*
 * Builds the details dialog once, in the constructor, from a link and lines the caller has already
 * fetched; it makes no server call itself.
 */
#include "client/setup/autolink_detail.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/setup/autolink_records.h"

namespace zepa::setup {

// The flags leave a title bar without a close button, so the dialog is left through Close or
// Escape.
TfrmAutoDetail::TfrmAutoDetail(const TScAutoLink& link, const QStringList& teams, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("TfrmAutoDetail"));
  setWindowTitle(QStringLiteral("Link Details"));
  // Object names let the labels be found by name; selectable text lets the user copy a value such
  // as the ID.
  auto named = [this](QLabel* label, const char* name) {
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
  };
  lblNameText = named(new QLabel(link.Name, this), "lblNameText");
  lblIDText = named(new QLabel(link.Id, this), "lblIDText");
  lblTypeText = named(new QLabel(link.LinkType, this), "lblTypeText");
  auto* values = new QFormLayout;
  values->addRow(QStringLiteral("Name:"), lblNameText);
  values->addRow(QStringLiteral("Internal ID:"), lblIDText);
  values->addRow(QStringLiteral("Type:"), lblTypeText);

  lstAutoLinks = new QListWidget(this);
  lstAutoLinks->setObjectName(QStringLiteral("lstAutoLinks"));
  QFont fixed(QStringLiteral("Courier New"));
  // Where Courier New is not installed, the hint asks for another typewriter face, which keeps
  // columns in the lines aligned.
  fixed.setStyleHint(QFont::TypeWriter);
  lstAutoLinks->setFont(fixed);
  lstAutoLinks->addItems(teams);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("cmdClose"));
  // Close has the reject role, so its click arrives as rejected, not accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(values);
  layout->addWidget(new QLabel(QStringLiteral("Current Links to Teams:"), this));
  layout->addWidget(lstAutoLinks);
  layout->addWidget(buttons);
  resize(360, 300);
}

}  // namespace zepa::setup
