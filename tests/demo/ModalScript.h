// SPDX-License-Identifier: MIT
// Answers the modal dialogs a handler opens, so a test can call the handler
// and carry on without anyone at the keyboard.
//
//   TModalScript script({[](QWidget* box) { ...; close box; }});
//   window.btnAddClick();            // returns once the steps have closed it
//   EXPECT_TRUE(script.Done());
//
// Each step gets the next modal widget that shows up and must close it. Steps
// run from the event queue, not from inside the polling timer, so a step may
// itself open a dialog (an error box, say) that the following step answers.
// A modal widget with no step left is rejected and reported, so a test never
// hangs on a dialog it did not expect.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <initializer_list>

namespace rondex::demo::testing {

class TModalScript {
public:
    using TStep = std::function<void(QWidget* Modal)>;

    explicit TModalScript(std::initializer_list<TStep> Steps) : FSteps(Steps) {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [this] { Poll(); });
        FTimer.start();
    }

    // All steps ran and nothing unexpected showed up.
    bool Done() const { return FSteps.empty() && FUnexpected.isEmpty(); }
    std::size_t Unanswered() const { return FSteps.size(); }
    // Class names of the modal widgets that had no step left.
    const QStringList& Unexpected() const { return FUnexpected; }

private:
    void Poll() {
        // A dialog counts as answered until it closes: one that comes back
        // to the top when a dialog opened over it has closed is not new.
        FHandled.removeIf([](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || FHandled.contains(modal)) return;
        FHandled.append(modal);
        if (FSteps.empty()) {
            FUnexpected << QString::fromLatin1(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        TStep step = std::move(FSteps.front());
        FSteps.pop_front();
        QPointer<QWidget> target(modal);
        QMetaObject::invokeMethod(
            &FTimer,
            [step = std::move(step), target] {
                if (target) step(target);
            },
            Qt::QueuedConnection);
    }

    QTimer FTimer;
    std::deque<TStep> FSteps;
    QList<QPointer<QWidget>> FHandled;
    QStringList FUnexpected;
};

// A step that reads a message box into Text (and its icon) and presses OK.
inline TModalScript::TStep AnswerMessage(QString* Text, QMessageBox::Icon* Icon = nullptr) {
    return [Text, Icon](QWidget* Modal) {
        auto* box = qobject_cast<QMessageBox*>(Modal);
        if (!box) {
            if (Text)
                *Text = QStringLiteral("<not a message box: %1>")
                            .arg(QLatin1String(Modal->metaObject()->className()));
            Modal->close();
            return;
        }
        if (Text) *Text = box->text();
        if (Icon) *Icon = box->icon();
        box->accept();
    };
}

// A step for a dialog of class T: Fill works on it, then it is accepted
// (Ok) or rejected.
template <class T> TModalScript::TStep Answer(std::function<void(T&)> Fill, bool Ok = true) {
    return [Fill = std::move(Fill), Ok](QWidget* Modal) {
        auto* dialog = qobject_cast<T*>(Modal);
        auto* plain = qobject_cast<QDialog*>(Modal);
        if (!dialog) {
            ADD_FAILURE() << "expected a " << T::staticMetaObject.className() << ", got a "
                          << Modal->metaObject()->className();
            if (plain)
                plain->reject();
            else
                Modal->close();
            return;
        }
        if (Fill) Fill(*dialog);
        // Fill may close the dialog itself (pressing one of its buttons).
        if (dialog->isVisible()) {
            if (Ok)
                dialog->accept();
            else
                dialog->reject();
        }
    };
}

} // namespace rondex::demo::testing
