#pragma once

#include <QColor>

// The few system colours the windows use, with their usual desktop values.
inline const QColor cl3DLight{227, 227, 227};
inline const QColor clBtnFace{240, 240, 240};
inline const QColor clScrollBar{200, 200, 200};
inline const QColor clRed{255, 0, 0};
