/*
 * Exercises connectSocket over real loopback TCP in three outcomes: refused, accepted and
 * unanswered. Each test runs the task to its end, then checks both the returned result and the
 * socket's own state, with elapsed time telling an immediate failure from a time-out. The
 * unanswered case relies on a listener whose accept queue is filled before the connect under test
 * starts.
 */
#include "core/network/socket_connect.h"
#include "support/loopback.h"
#include "support/run_task.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace vesk;
using vesk::test::closedPort;
using namespace std::chrono_literals;

namespace {

// A loopback listener that never accepts, with the smallest accept queue: once one
// connection waits in it, the kernel drops further connection requests unanswered, so a
// connect to it neither succeeds nor fails.
class BlackHole
{
public:
    BlackHole()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // The zeroed port in the address lets the kernel pick a free one, which getsockname reads
        // back. If a step fails, the early return leaves filler_ unconnected, so ready() is false.
        if (::bind(fd_, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(fd_, 0) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        // This connection takes the queue's place. The kernel completes its handshake without an
        // accept(), so it reaches the connected state and must stay open as long as the hole is
        // used.
        filler_.connectToHost(QHostAddress::LocalHost, port_);
        filler_.waitForConnected(2000);
    }
    ~BlackHole() { ::close(fd_); }
    quint16 port() const { return port_; }
    bool ready() const { return filler_.state() == QAbstractSocket::ConnectedState; }

private:
    int fd_ = -1;
    quint16 port_ = 0;
    QTcpSocket filler_;
};

TEST(SocketConnect, RefusedFailsAtOnceAndAListenerConnects)
{
    QTcpSocket refused;
    QElapsedTimer timer;
    timer.start();
    const auto failed =
        test::runTask(connectSocket(refused, QStringLiteral("127.0.0.1"), closedPort(), 5s));
    EXPECT_LT(timer.elapsed(), 500) << "a refused connection must not wait out the time-out";
    EXPECT_FALSE(failed.connected);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_EQ(refused.state(), QAbstractSocket::UnconnectedState);

    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    QTcpSocket socket;
    const auto connected = test::runTask(
        connectSocket(socket, QHostAddress(QHostAddress::LocalHost), listener.serverPort(), 5s));
    EXPECT_TRUE(connected.connected);
    EXPECT_EQ(socket.state(), QAbstractSocket::ConnectedState);
}

TEST(SocketConnect, UnansweredConnectEndsAtItsTimeOut)
{
    BlackHole hole;
    // Without the filler in place the connect below could succeed or be refused, and the timing
    // would prove nothing.
    ASSERT_TRUE(hole.ready());
    QTcpSocket socket;
    QElapsedTimer timer;
    timer.start();
    const auto result = test::runTask(
        connectSocket(socket, QHostAddress(QHostAddress::LocalHost), hole.port(), 300ms));
    EXPECT_FALSE(result.connected);
    EXPECT_GE(timer.elapsed(), 250); // the timer may fire a little early
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(result.error, QStringLiteral("Connection timed out"));
    EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState);
}

} // namespace
