// SPDX-License-Identifier: MIT
#include "quick/QuickHost.h"

#include <QQmlInfo>
#include <QQuickItem>

namespace rondex::quick {

// Converts the report's UTF-8 message to a QString and logs it against Item through qmlWarning.
void ReportToQml(const QQuickItem* Item, const TCollectionReport& Report) {
    qmlWarning(Item) << QString::fromStdString(Report.Message);
}

} // namespace rondex::quick
