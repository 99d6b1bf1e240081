#include "common/failure.h"
#include "common/message_box.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
[[noreturn]] void fail(int number) {
    throw ProgramError(number, "step failed");
}
} // namespace

TEST(FailureStyles, EachStepSkipsOnlyTheFailingStep) {
    std::vector<int> ran;
    eachStep({[&] { ran.push_back(1); }, [&] { fail(5); }, [&] { ran.push_back(3); }});
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST(FailureStyles, UntilFailureStopsAtTheFirstFailure) {
    std::vector<int> ran;
    auto failure = untilFailure([&] {
        ran.push_back(1);
        fail(53);
        ran.push_back(2);
    });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Number(), 53);
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_FALSE(untilFailure([] {}).has_value());
}

TEST(FailureStyles, StandardFailuresBecomeProgramErrors) {
    auto failure = untilFailure([] { (void)std::vector<int>().at(3); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Number(), ErrorNumber::SubscriptOutOfRange);
}

TEST(FailureStyles, TrapShowsTheFailureButNeverACancel) {
    int argc = 1;
    char name[] = "t";
    char* argv[] = {name};
    QApplication application(argc, argv);
    application.setApplicationName("Kinetra");
    std::vector<ShownMessage> shown;
    setMessageSink([&](const ShownMessage& m) { shown.push_back(m); });

    EXPECT_TRUE(trapWithMessage(nullptr, "Error", QMessageBox::Information, [] {}));
    EXPECT_FALSE(trapWithMessage(nullptr, "Error", QMessageBox::Information,
                                 [] { fail(ErrorNumber::CancelError); }));
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(trapWithMessage(nullptr, "", QMessageBox::Critical, [] { fail(62); }));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Kinetra");
    EXPECT_EQ(shown[0].text, "step failed");
    EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
    setMessageSink(nullptr);
}
