// Texts of this system end their lines with CR (as the server's texts do), sometimes CR LF; Qt
// widgets break lines at LF only.
#pragma once

#include <QString>

namespace zepa::ui {

// The text with each CR LF and each lone CR made an LF.
QString WithLineBreaks(QString text);

}  // namespace zepa::ui
