// The broker's sign-on settings and outcome (TOrvikLogin) and the signed-on user (TOrvikUser).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

enum TLoginMode { lmAVCodes, lmAppHandle, lmNTToken };

class TOrvikLogin : public QObject {
  Q_OBJECT
 public:
  explicit TOrvikLogin(QObject* parent = nullptr) : QObject(parent) {}

  // Settings.
  QString AccessCode;
  QString VerifyCode;
  TLoginMode Mode = lmAVCodes;
  QString Division;  // station number sent with "XUS DIVISION SET"
  bool PromptDivision = false;
  QString AppHandle;  // sent as it is in lmAppHandle mode
  std::function<void(TOrvikLogin&)> OnFailedLogin;

  // Outcome of the last sign-on.
  QStringList DivisionList;  // the lines of "XUS DIVISION GET" when there are divisions
  bool HasDivisions = false;
  QString UserNumber;
  QString ErrorText;  // why the last sign-on step failed
};

// The eight result lines of "XUS GET USER INFO", in reply order; line 3 (the fourth) also
// receives the station number of the division chosen during sign-on.
class TOrvikUser : public QObject {
  Q_OBJECT
 public:
  static constexpr int kLines = 8;
  explicit TOrvikUser(QObject* parent = nullptr) : QObject(parent) {}

  QString Line(int index) const {
    return index >= 0 && index < kLines ? lines_[size_t(index)] : QString();
  }
  void setLine(int index, const QString& text) {
    if (index >= 0 && index < kLines) lines_[size_t(index)] = text;
  }

 private:
  std::array<QString, kLines> lines_;
};
