/*
 * Tests how the busy pointer and What's This mode share the application's override-cursor stack
 * with a pointer pushed by someone else. pointerStack reads the whole stack by popping every entry
 * and pushing it back in its old order, and shows tells which of the three holders' pointers is on
 * top. The fixture builds a window with a control that has a help topic and empty space beside it,
 * then pushes a cross pointer; its TearDown requires the stack to be back to that cross alone. The
 * tests run busy steps and the mode in each nesting, leave the mode three ways, and check the top
 * pointer and stack depth after every step.
 */
#include "shell/app_context.h"
#include "shell/screen_pointer.h"
#include "shell/whats_this.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The override-cursor stack, top first.
QList<Qt::CursorShape> pointerStack() {
    // Only the top entry can be read, so every entry is popped into taken, top first, and then
    // pushed back from the bottom up. For Wait, IBeam, Cross, the pushes are Cross, IBeam, Wait,
    // and prepend gives back Wait, IBeam, Cross.
    QList<QCursor> taken;
    while (const QCursor* top = QGuiApplication::overrideCursor()) {
        taken << *top;
        QGuiApplication::restoreOverrideCursor();
    }
    QList<Qt::CursorShape> shapes;
    for (auto it = taken.crbegin(); it != taken.crend(); ++it) {
        QGuiApplication::setOverrideCursor(*it);
        shapes.prepend(it->shape());
    }
    return shapes;
}

enum class Shown { Other, Busy, Mode };

// Texts for failure messages; the empty string is only returned for a value outside the enum.
const char* name(Shown shown) {
    switch (shown) {
    case Shown::Other:
        return "the other holder's pointer";
    case Shown::Busy:
        return "the busy pointer";
    case Shown::Mode:
        return "the What's This pointer";
    }
    return "";
}

enum class Step { BusyBegins, BusyEnds, ModeBegins, ModeEnds };

const char* name(Step step) {
    switch (step) {
    case Step::BusyBegins:
        return "the busy step began";
    case Step::BusyEnds:
        return "the busy step ended";
    case Step::ModeBegins:
        return "What's This mode began";
    case Step::ModeEnds:
        return "What's This mode ended";
    }
    return "";
}

// An empty stack shows none of the three pointers, so it is false for every choice.
bool shows(Shown shown) {
    const QCursor* top = QGuiApplication::overrideCursor();
    if (!top)
        return false;
    switch (shown) {
    case Shown::Other:
        return top->shape() == Qt::CrossCursor;
    case Shown::Busy:
        return top->shape() == Qt::WaitCursor;
    case Shown::Mode:
        // The mode shows "forbidden" over controls without help.
        return top->shape() == Qt::WhatsThisCursor || top->shape() == Qt::ForbiddenCursor;
    }
    return false;
}

// A window with a control that has a help topic and empty space beside it,
// under another holder's pointer that must outlast everything done here. The
// help file is missing, so a click on the control opens nothing.
class ScreenPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // An empty temporary folder holds no help file, so a click on the control in What's This
        // mode opens nothing.
        app().AppPath = folder.path();
        auto* layout = new QVBoxLayout(&window);
        control = new QWidget;
        control->setMinimumSize(60, 60);
        empty = new QWidget;
        empty->setMinimumSize(60, 60);
        layout->addWidget(control);
        layout->addWidget(empty);
        setHelpTopic(control, 2001);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Pushed last, after the window is shown, so it sits at the bottom of everything the tests
        // add.
        QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    }
    void TearDown() override {
        // Leaves a mode that a failed test left running, so the stack check below sees only what
        // should outlast the test.
        if (QWhatsThis::inWhatsThisMode())
            QWhatsThis::leaveWhatsThisMode();
        EXPECT_EQ(pointerStack(), QList{Qt::CrossCursor});
        // Clears the whole stack so the next test starts from nothing, even after a failure.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    QTemporaryDir folder;
    QWidget window;
    QWidget* control = nullptr;
    QWidget* empty = nullptr;
};

TEST_F(ScreenPointerTest, BusyPointersTakeOffOnlyTheirOwnEntry) {
    // Order of pushes: first's wait, then another holder's I-beam, then second's wait.
    std::optional<BusyPointer> first(std::in_place);
    QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
    {
        const BusyPointer second;
        // Ending first while second is still on top must remove only first's own wait entry, which
        // lies below the I-beam, not the top one.
        first.reset();
        EXPECT_EQ(pointerStack(), (QList{Qt::WaitCursor, Qt::IBeamCursor, Qt::CrossCursor}));
    }
    EXPECT_EQ(pointerStack(), (QList{Qt::IBeamCursor, Qt::CrossCursor}));
    QGuiApplication::restoreOverrideCursor();
}

TEST_F(ScreenPointerTest, WhatsThisModeAndBusyStepsInAnyOrderLeaveThePointerAsFound) {
    struct Order {
        const char* name;
        std::pair<Step, Shown> steps[4];
    };
    // Each order pairs a step with the pointer that must be on top after it; ending a busy step
    // inside the mode, for example, must show the mode pointer again.
    const Order orders[] = {
        {"the mode inside a busy step",
         {{Step::BusyBegins, Shown::Busy},
          {Step::ModeBegins, Shown::Mode},
          {Step::ModeEnds, Shown::Busy},
          {Step::BusyEnds, Shown::Other}}},
        {"a busy step inside the mode",
         {{Step::ModeBegins, Shown::Mode},
          {Step::BusyBegins, Shown::Busy},
          {Step::BusyEnds, Shown::Mode},
          {Step::ModeEnds, Shown::Other}}},
        {"a busy step that ends in the mode",
         {{Step::BusyBegins, Shown::Busy},
          {Step::ModeBegins, Shown::Mode},
          {Step::BusyEnds, Shown::Mode},
          {Step::ModeEnds, Shown::Other}}},
        {"the mode ending in a busy step",
         {{Step::ModeBegins, Shown::Mode},
          {Step::BusyBegins, Shown::Busy},
          {Step::ModeEnds, Shown::Busy},
          {Step::BusyEnds, Shown::Other}}},
    };
    // The three ways of leaving the mode; each is run with each of the four orders, twelve runs in
    // all.
    const struct {
        const char* name;
        std::function<void()> leave;
    } ways[] = {
        {"click on a control", [this] { QTest::mouseClick(control, Qt::LeftButton); }},
        {"click on empty space", [this] { QTest::mouseClick(empty, Qt::LeftButton); }},
        {"Escape", [this] { QTest::keyClick(&window, Qt::Key_Escape); }},
    };
    for (const auto& way : ways) {
        for (const Order& order : orders) {
            SCOPED_TRACE(std::string(order.name) + ", left by " + way.name);
            std::optional<BusyPointer> busy;
            for (const auto& [step, shown] : order.steps) {
                switch (step) {
                case Step::BusyBegins:
                    busy.emplace();
                    break;
                case Step::BusyEnds:
                    busy.reset();
                    break;
                case Step::ModeBegins:
                    enterWhatsThisMode();
                    ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
                    break;
                case Step::ModeEnds:
                    way.leave();
                    ASSERT_FALSE(QWhatsThis::inWhatsThisMode());
                    break;
                }
                EXPECT_TRUE(shows(shown)) << "expected " << name(shown) << " after " << name(step);
                // Depth is the cross plus one for a live busy pointer and one for the mode; a busy
                // step inside the mode gives 3.
                EXPECT_EQ(pointerStack().size(),
                          1 + busy.has_value() + QWhatsThis::inWhatsThisMode());
            }
            EXPECT_EQ(pointerStack(), QList{Qt::CrossCursor});
        }
    }
}

} // namespace
