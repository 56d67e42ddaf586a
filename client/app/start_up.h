// What the program sets up before its first window: the help file and the windows the broker,
// the data-dictionary components and the session open. The application's display name stays unset,
// so every window's title is exactly its own caption.
#pragma once

namespace zepa::app {

void PrepareApplication();

}  // namespace zepa::app
