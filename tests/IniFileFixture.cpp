// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniFileFixture.h"

#include <QTest>

const QString kDefault = QStringLiteral("<default>");

void IniFileFixture::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}
