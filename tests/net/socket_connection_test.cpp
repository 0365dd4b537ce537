// Tests of the growable byte buffer and of the TCP connection with its
// bounded waits, against a scripted peer on 127.0.0.1.
#include "net/socket_connection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/net/scripted_peer.h"

namespace {

// Byte-exact comparisons carry the buffer tests, which textOf makes possible by turning a buffer's
// content into a string. The connection tests open their connection through connectTo and then
// call receive, which stops at a terminator string, at a byte count, when the peer closes or when
// it stays silent. Bytes read past the stopping point remain pending inside the connection and are
// served to the next receive, so consecutive calls must be read as one stream. The remaining tests
// cover the open and closed states, failing connects, progress reports and the pending store by
// itself.
std::string textOf(const ByteBuffer& buffer)
{
    // The explicit length keeps zero bytes, which the resize test needs to compare its 38 filled
    // bytes.
    return std::string(reinterpret_cast<const char*>(buffer.data), static_cast<size_t>(buffer.size));
}

// append returns the offset at which the new bytes start, or -1 when it refuses: the first three
// bytes land at 0, the next twenty at 3. Together they need 23 bytes, more than the first 16, so
// the capacity doubles once to 32.
TEST(ByteBuffer, GrowsByDoublingFromSixteenAndRefusesEmptyAppends)
{
    ByteBuffer buffer;
    EXPECT_EQ(buffer.append("abc", 0), -1);
    EXPECT_EQ(buffer.append(nullptr, 3), -1);
    // A refused append must not allocate either.
    EXPECT_EQ(buffer.capacity, 0);
    EXPECT_EQ(buffer.append("abc", 3), 0);
    EXPECT_EQ(buffer.capacity, 16);
    std::string twenty(20, 'x');
    EXPECT_EQ(buffer.append(twenty.data(), 20), 3);
    EXPECT_EQ(buffer.capacity, 32);
    EXPECT_EQ(buffer.size, 23);
    EXPECT_EQ(textOf(buffer), "abc" + twenty);
}

// Unlike append, reserve sets exactly the capacity asked for, so 100 stays 100. It also shrinks: a
// capacity of 4 below the 10 bytes held keeps only the first four.
TEST(ByteBuffer, ReserveIsExactAndCutsTheContent)
{
    ByteBuffer buffer;
    buffer.append("0123456789", 10);
    EXPECT_FALSE(buffer.reserve(-1));
    EXPECT_TRUE(buffer.reserve(100));
    EXPECT_EQ(buffer.capacity, 100);
    EXPECT_EQ(textOf(buffer), "0123456789");
    EXPECT_TRUE(buffer.reserve(4));
    EXPECT_EQ(buffer.capacity, 4);
    EXPECT_EQ(textOf(buffer), "0123");
}

TEST(ByteBuffer, ResizeZeroFillsAndReleaseFreesEverything)
{
    ByteBuffer buffer;
    buffer.append("ab", 2);
    EXPECT_TRUE(buffer.resize(40));
    // Only a lower bound is checked, so resize may round its allocation up.
    EXPECT_GE(buffer.capacity, 40);
    EXPECT_EQ(textOf(buffer), std::string("ab") + std::string(38, '\0'));
    EXPECT_TRUE(buffer.resize(1));
    EXPECT_EQ(textOf(buffer), "a");
    EXPECT_FALSE(buffer.resize(-5));
    // A refused resize leaves the size from the previous call.
    EXPECT_EQ(buffer.size, 1);
    // clear only resets the size and keeps the memory for reuse, while release also gives up the
    // block and the capacity.
    buffer.clear();
    EXPECT_EQ(buffer.size, 0);
    EXPECT_NE(buffer.data, nullptr);
    buffer.release();
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.capacity, 0);
}

// A connection to the peer, with a short idle time-out for the tests.
void connectTo(SocketConnection& connection, const ScriptedPeer& peer)
{
    // A failing ASSERT returns from this helper only, so the calling test continues with its next
    // statement.
    ASSERT_TRUE(peer.listening());
    connection.timeoutMs = 300;
    ASSERT_EQ(connection.connect("127.0.0.1", peer.port()), socketOk);
}

// The first piece ends in the middle of the terminator, so the search has to span two reads. The
// header includes the terminator itself, and BODY, which arrives behind it, must wait for the
// second call.
TEST(SocketConnection, FindsAHeaderEndSplitOverTwoReadsAndKeepsWhatFollows)
{
    ScriptedPeer peer({{false, {"HTTP/1.0 200 OK\r\n", "\r\nBODY"}, 100, 1000}});
    SocketConnection connection;
    connectTo(connection, peer);
    ByteBuffer header, body;
    // With -1 there is no byte limit and the terminator decides; the next call does the reverse,
    // with no terminator and a count of 4.
    ASSERT_EQ(connection.receive(header, "\r\n\r\n", -1, false), socketOk);
    EXPECT_EQ(textOf(header), "HTTP/1.0 200 OK\r\n\r\n");
    ASSERT_EQ(connection.receive(body, nullptr, 4, false), socketOk);
    EXPECT_EQ(textOf(body), "BODY");
}

// Of the ten bytes sent, the first call takes four. The second asks for exactly the six left over,
// so a lost or repeated byte would show in the text.
TEST(SocketConnection, StopsAtTheLimitAndKeepsTheRestPending)
{
    ScriptedPeer peer({{false, {"0123456789"}, 0, 1000}});
    SocketConnection connection;
    connectTo(connection, peer);
    ByteBuffer first, second;
    ASSERT_EQ(connection.receive(first, nullptr, 4, false), socketOk);
    EXPECT_EQ(textOf(first), "0123");
    ASSERT_EQ(connection.receive(second, nullptr, 6, false), socketOk);
    EXPECT_EQ(textOf(second), "456789");
}

// The script holds one entry for each of the two connections. A close before the limit of 100
// still counts as success because seven bytes had arrived; a close with nothing received is an
// error.
TEST(SocketConnection, APeerThatClosesGivesWhatArrivedOrTwelveForNothing)
{
    ScriptedPeer peer({{false, {"partial"}, 0, 0}, {false, {}, 0, 0}});
    ByteBuffer target;
    SocketConnection partial;
    connectTo(partial, peer);
    EXPECT_EQ(partial.receive(target, nullptr, 100, false), socketOk);
    EXPECT_EQ(textOf(target), "partial");
    SocketConnection empty;
    connectTo(empty, peer);
    EXPECT_EQ(empty.receive(target, "\r\n\r\n", -1, false), socketPeerClosed);
    // The target still held "partial" before this call, so a size of 0 shows that receive empties
    // it even when it fails.
    EXPECT_EQ(target.size, 0);
    EXPECT_TRUE(empty.isConnected());  // failures leave closing to the caller
}

TEST(SocketConnection, ASilentPeerTimesOutAfterTheIdleTimeOut)
{
    ScriptedPeer peer({{false, {"HTTP/1.0 200"}, 0, 5000}});
    SocketConnection connection;
    connectTo(connection, peer);
    ByteBuffer target;
    // Bytes without the terminator do not turn a time-out into success, in contrast to a peer that
    // closes.
    EXPECT_EQ(connection.receive(target, "\r\n\r\n", -1, false), socketTimedOut);
}

TEST(SocketConnection, OpenAndClosedStates)
{
    ScriptedPeer peer({{false, {}, 0, 1000}});
    SocketConnection connection;
    ByteBuffer target;
    EXPECT_FALSE(connection.isConnected());
    EXPECT_EQ(connection.close(), socketNotOpen);
    EXPECT_EQ(connection.sendText("x"), socketNotOpen);
    EXPECT_EQ(connection.receive(target, nullptr, 1, false), socketNotOpen);
    connectTo(connection, peer);
    EXPECT_TRUE(connection.isConnected());
    // The refused second connect must leave the open connection usable, which the send after it
    // proves.
    EXPECT_EQ(connection.connect("127.0.0.1", peer.port()), socketAlreadyOpen);
    EXPECT_EQ(connection.sendText("hello"), socketOk);
    EXPECT_EQ(connection.close(), socketOk);
    EXPECT_FALSE(connection.isConnected());
    EXPECT_EQ(connection.close(), socketNotOpen);
}

TEST(SocketConnection, ARefusedConnectionGivesFive)
{
    uint16_t port = 0;
    // The raw socket calls below run before any SocketConnection exists, so the test starts the
    // library itself.
    socketLibraryStart();
    // Port 0 lets the system pick a free port, which comes back through the pointer.
    SocketHandle probe = socketListenLoopback(0, &port);
    ASSERT_NE(probe, invalidSocket);
    socketClose(probe);  // nothing listens there any more
    SocketConnection connection;
    EXPECT_EQ(connection.connect("127.0.0.1", port), socketConnectFailed);
    EXPECT_FALSE(connection.isConnected());
}

TEST(SocketConnection, AServerThatNeverAnswersTimesOutAfterTheConnectPasses)
{
    // A listening socket that accepts nothing: once its queue is full, new
    // connection requests go unanswered, neither accepted nor refused.
    uint16_t port = 0;
    socketLibraryStart();
    SocketHandle listening = socketListenLoopback(0, &port);
    ASSERT_NE(listening, invalidSocket);
    // The vector keeps the successful connections open, so they go on occupying the queue while
    // later ones try. The loop ends at the first result other than socketOk, after 64 attempts at
    // most.
    std::vector<SocketConnection> queued(64);
    int32_t result = socketOk;
    for (size_t i = 0; i < queued.size() && result == socketOk; ++i) {
        queued[i].connectPasses = 4;
        queued[i].connectWaitMs = 25;
        result = queued[i].connect("127.0.0.1", port);
    }
    EXPECT_EQ(result, socketTimedOut);
    socketClose(listening);
}

// The callback receives no context pointer, so its record lives outside the test. Each call adds a
// pair: bytes received at the even index, the total at the odd one.
std::vector<uint32_t> progressSeen;
void recordProgress(uint32_t received, uint32_t total)
{
    progressSeen.push_back(received);
    progressSeen.push_back(total);
}

TEST(SocketConnection, ReportsProgressFromZeroToTheWholeLength)
{
    std::string body(4000, 'b');
    ScriptedPeer peer({{false, {body}, 0, 1000}});
    SocketConnection connection;
    connectTo(connection, peer);
    connection.progressCallback = recordProgress;
    connection.progressTotal = 4000;
    progressSeen.clear();
    ByteBuffer target;
    ASSERT_EQ(connection.receive(target, nullptr, 4000, true), socketOk);
    // Two calls make four entries. How many reports come between the first and the last depends on
    // how the data arrives, so only the two ends are checked.
    ASSERT_GE(progressSeen.size(), 4u);
    EXPECT_EQ(progressSeen[0], 0u);
    EXPECT_EQ(progressSeen[1], 4000u);
    EXPECT_EQ(progressSeen[progressSeen.size() - 2], 4000u);
    ByteBuffer quiet;
    progressSeen.clear();
    // The pushed-back bytes satisfy this receive without the peer. The callback is still set, so
    // the empty record shows that the last argument false silences it.
    connection.pushBack(3, reinterpret_cast<const uint8_t*>("xyz"));
    ASSERT_EQ(connection.receive(quiet, nullptr, 3, false), socketOk);
    EXPECT_EQ(textOf(quiet), "xyz");
    EXPECT_TRUE(progressSeen.empty());
}

// No connection is opened here: pushBack and readSome work on the pending bytes alone. After 1000
// bytes, 501 more are refused as a whole and the count stays at 1000; reading 600 then leaves 400.
TEST(SocketConnection, PushBackRefusesMoreThanThePendingRoom)
{
    SocketConnection connection;
    std::vector<uint8_t> bytes(socketPieceBytes, 'p');
    EXPECT_TRUE(connection.pushBack(1000, bytes.data()));
    EXPECT_FALSE(connection.pushBack(501, bytes.data()));
    EXPECT_EQ(connection.pendingCount, 1000);
    uint8_t out[socketPieceBytes];
    EXPECT_EQ(connection.readSome(600, out), 600);
    EXPECT_EQ(connection.pendingCount, 400);
}

}  // namespace
