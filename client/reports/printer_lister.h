// The lister of the devices a report can be printed on (file 3.5, 20 at a time): printers only,
// by their terminal type, and no slaved devices.
#pragma once

class QObject;
class TFMLister;

namespace zepa::reports {

// A new lister owned by `parent`, on the shell's broker.
TFMLister* NewPrinterLister(QObject* parent);

}  // namespace zepa::reports
