/*
 * Tests for handing a file from a second start to a first one over a local socket named per test
 * process. HandOver runs on a worker thread while the main thread turns the event loop, because
 * the listening instance can only answer from that loop. The tests check that the first Listen
 * wins, that requests arrive through FileRequested in order, and that an over-long request without
 * an end does not block later ones.
 */
#include "notepad/single_instance.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <future>
#include <gtest/gtest.h>

namespace {

// The process id in the name keeps concurrent test runs from meeting on one socket.
QString testName() {
    return QStringLiteral("notara-test-%1").arg(QCoreApplication::applicationPid());
}

// The second start runs while the first one's event loop turns, as between two programs.
bool handOverWhileServing(const QString& file) {
    // HandOver waits on the other side's reply, so it runs on another thread. This thread keeps
    // serving with qWait until the future is ready.
    auto handed = std::async(std::launch::async,
                             [file] { return SingleInstance::HandOver(testName(), file); });
    while (handed.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QTest::qWait(5);
    return handed.get();
}

} // namespace

TEST(SingleInstance, ASecondStartHandsItsFileToTheFirst) {
    EXPECT_FALSE(SingleInstance::HandOver(testName(), "/notes/a.rtf")) << "nobody listens yet";

    SingleInstance first(testName());
    ASSERT_TRUE(first.Listen());
    SingleInstance second(testName());
    EXPECT_FALSE(second.Listen()) << "one Notara per name";

    QSignalSpy requests(&first, &SingleInstance::FileRequested);
    EXPECT_TRUE(handOverWhileServing("/notes/Kinetra Lesson é.rtf"));
    // An empty path is still a request, and it arrives as an empty string.
    EXPECT_TRUE(handOverWhileServing(""));
    // wait() returns false when both signals already came during the hand-overs, hence the size
    // check as an alternative.
    ASSERT_TRUE(requests.wait(1000) || requests.size() == 2);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0][0].toString(), "/notes/Kinetra Lesson é.rtf");
    EXPECT_EQ(requests[1][0].toString(), "");
}

TEST(SingleInstance, ARequestWithoutEndOrTooLongIsDropped) {
    SingleInstance first(testName());
    ASSERT_TRUE(first.Listen());
    QSignalSpy requests(&first, &SingleInstance::FileRequested);
    QLocalSocket endless;
    endless.connectToServer(testName());
    ASSERT_TRUE(endless.waitForConnected(1000));
    // 100 KiB with no request end is written in one go.
    endless.write(QByteArray(100 * 1024, 'x'));
    endless.flush();
    // The server stops reading past its limit, and a later request still gets through.
    QTest::qWait(200);
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(handOverWhileServing("/notes/b.rtf"));
    // The short wait lets the queued signal for the good request arrive.
    QTest::qWait(50);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0][0].toString(), "/notes/b.rtf");
}
