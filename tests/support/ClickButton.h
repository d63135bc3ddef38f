#pragma once

#include <QObject>
#include <QPushButton>
#include <QtTest>

namespace cardrel {

// Clicks the push button of that object name on `form`; a test failure when the form has none.
inline void clickButton(const QObject &form, const char *name)
{
    auto *button = form.findChild<QPushButton *>(name);
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace cardrel
