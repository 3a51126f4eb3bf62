#pragma once
// The server's toolbox bitmap as the Designer palette's icon.
#include <QIcon>

namespace tarvik::qt {

QIcon ToolboxIcon();

}  // namespace tarvik::qt
