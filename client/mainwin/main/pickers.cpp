#include "client/mainwin/main/pickers.h"

#include "client/datadict/gets.h"
#include "client/datadict/gui/lookup.h"
#include "client/datadict/lister.h"
#include "client/ui/dialogs.h"
#include "common/dd_numbers.h"

namespace zepa::mainwin {
namespace {

namespace team = dd_numbers::team;
namespace position = dd_numbers::team_position;

constexpr int kTitleLength = 75;
constexpr int kScreenLength = 95;

TFMLister* NewLister(TRPCBroker& broker, const char* name, const QString& file, QObject* parent) {
  auto* lister = new TFMLister(parent);
  lister->setObjectName(QLatin1String(name));
  lister->setRPCBroker(&broker);
  lister->FileNumber = file;
  lister->FieldNumbers = {dd_numbers::kNameField};
  lister->DisplayFields = {dd_numbers::kNameField};
  lister->Number = QStringLiteral("*");
  return lister;
}

TFMLookUp* NewLookUp(TFMLister* lister, const char* name, int helpContext, QObject* parent) {
  auto* lookup = new TFMLookUp(parent);
  lookup->setObjectName(QLatin1String(name));
  lookup->SetFMLister(lister);
  lookup->HelpContext = helpContext;
  return lookup;
}

}  // namespace

TMainPickers::TMainPickers(TRPCBroker& broker, std::function<bool()> activeOnly, QObject* parent)
    : QObject(parent), activeOnly_(std::move(activeOnly)) {
  ltrTeam = NewLister(broker, "ltrTeam", team::kFile, this);
  FMLookUp1 = NewLookUp(ltrTeam, "FMLookUp1", 41100, this);

  ltrPosition1 = NewLister(broker, "ltrPosition1", position::kFile, this);
  ltrPosition2 = NewLister(broker, "ltrPosition2", position::kFile, this);
  ltrPosition2->FMIndex = QStringLiteral("C");
  ltrPosition2->ListerFlags = lfInternal;
  lkpPosition = NewLookUp(ltrPosition1, "lkpPosition", 41110, this);

  getTeamInfo = new TFMGets(this);
  getTeamInfo->setObjectName(QStringLiteral("getTeamInfo"));
  getTeamInfo->setRPCBroker(&broker);
  getTeamInfo->FileNumber = team::kFile;
  getTeamInfo->FieldNumbers = {team::kMaxNumberOfPatients, team::kClosedToFurtherAssignment,
                               team::kActualNumberOfPatients};
  getTeamInfo->GetsFlags = gfExternal | gfInternal;
}

void TMainPickers::PrepareTeamPicker(const QString& title, bool allowNew, TeamScreenRule rule) {
  ltrTeam->MoreFrom = QStringList{QString()};
  ltrTeam->MoreFromIEN.clear();
  ltrTeam->PartList = QStringList{QString()};
  ltrTeam->Number = QStringLiteral("*");
  const bool activeOnly = rule == TeamScreenRule::Always || (activeOnly_ && activeOnly_());
  ltrTeam->Screen = activeOnly ? kActiveTeamScreen : QString();
  FMLookUp1->Title = title.left(kTitleLength);
  FMLookUp1->SetAllowNew(allowNew);
}

void TMainPickers::PreparePositionPicker(const QString& teamIEN, const QString& teamName,
                                         const QString& extraScreen) {
  lkpPosition->SetFMLister(ltrPosition2);
  ltrPosition2->PartList = QStringList{teamIEN};
  lkpPosition->Title = (QStringLiteral("Select position in Team: ") + teamName).left(kTitleLength);
  ltrPosition2->Screen =
      (QStringLiteral("IF $P(^(0),U,2)=") + teamIEN + QStringLiteral(",+$$ACTTP^SCMCTPU(Y)=1"))
          .left(kScreenLength) +
      extraScreen;
}

bool TMainPickers::ConfirmClosedTeam(const QString& teamIEN) {
  getTeamInfo->SetIENS(teamIEN);
  getTeamInfo->GetData();
  if (!getTeamInfo->Errors().empty()) {
    getTeamInfo->ShowErrors();
    return false;
  }
  const TFMFieldObj* closed = getTeamInfo->FieldObj(team::kClosedToFurtherAssignment);
  if (!closed || closed->InternalValue != QLatin1String("1")) return true;
  return ui::MessageDlg(ui::MsgKind::Confirmation,
                        QStringLiteral("This team is currently closed.\r"
                                       "Do you still wish to assign patients?"),
                        ui::Button::Yes | ui::Button::No) == ui::Button::Yes;
}

}  // namespace zepa::mainwin
