// Access and verify code fields: the typed characters show as "*", and with `capitals` the input
// is turned to capitals as it is typed.
#pragma once

class QLineEdit;

namespace zepa::ui {

void MakeCodeField(QLineEdit& edit, bool capitals);

}  // namespace zepa::ui
