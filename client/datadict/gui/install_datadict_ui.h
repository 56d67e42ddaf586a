// Fills the data-dictionary components' hooks with the widget windows: the error and help
// windows, the focused data-aware control of a form and the data problem window. Called once at
// start-up (and by the window tests).
#pragma once

void InstallDataDictWidgets();
