// The fonts the client shows and prints its text in. Each is asked for by the family the windows
// were designed with; where a machine lacks it, a metric-compatible family takes its place (the
// Liberation fonts, which ./run installs), so lines and pages come out the same everywhere.
#pragma once

#include <QFont>

namespace zepa::ui {

// "Courier New" 10: fixed-pitch text (memos whose columns line up, printed reports).
QFont FixedPitchFont();

// "Arial" 9: the sans serif of the forms.
QFont FormFont();

}  // namespace zepa::ui
