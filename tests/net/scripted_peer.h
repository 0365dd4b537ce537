// A scripted peer for the network tests: a thread with a real listening
// socket on 127.0.0.1 that accepts connections one after another and answers
// each by its script (read the request, send pieces with pauses, fall
// silent, close). Every wait is bounded; the peer stops when it is
// destroyed. Built on the platform socket layer, so it runs the same
// natively and under Wine.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/sockets.h"

struct PeerScript {
    bool readRequest = true;          // read up to the request's blank line first
    std::vector<std::string> pieces;  // sent one after another
    uint32_t pauseMs = 0;             // between two pieces
    uint32_t silentMs = 0;            // silence before closing (ends early when the client closes)
};

class ScriptedPeer {
public:
    explicit ScriptedPeer(std::vector<PeerScript> scripts) : scripts_(std::move(scripts))
    {
        socketLibraryStart();
        listening_ = socketListenLoopback(0, &port_);
        if (listening_ != invalidSocket)
            thread_ = std::thread([this] { serve(); });
    }
    ~ScriptedPeer()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (listening_ != invalidSocket)
            socketClose(listening_);
    }
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    bool listening() const { return listening_ != invalidSocket; }
    uint16_t port() const { return port_; }
    // The requests received so far, one text per connection.
    std::vector<std::string> requests()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return requests_;
    }
    // Number of connections accepted so far.
    int accepted() const { return accepted_; }

private:
    static constexpr uint32_t acceptWaitMs = 10000;

    void serve()
    {
        for (const PeerScript& script : scripts_) {
            SocketHandle peer = acceptOne();
            if (peer == invalidSocket)
                return;
            ++accepted_;
            play(peer, script);
            socketShutdownBoth(peer);
            socketClose(peer);
        }
    }

    SocketHandle acceptOne()
    {
        uint64_t start = tickMilliseconds();
        while (!stop_ && tickMilliseconds() - start < acceptWaitMs) {
            if (socketWaitReadable(listening_, 20) > 0)
                return socketAccept(listening_);
        }
        return invalidSocket;
    }

    void play(SocketHandle peer, const PeerScript& script)
    {
        std::string request = script.readRequest ? readRequest(peer) : std::string();
        {
            std::lock_guard<std::mutex> hold(lock_);
            requests_.push_back(request);
        }
        for (size_t i = 0; i < script.pieces.size(); ++i) {
            if (i > 0 && script.pauseMs > 0)
                sleepMilliseconds(script.pauseMs);
            sendAll(peer, script.pieces[i]);
        }
        waitForClose(peer, script.silentMs);
    }

    std::string readRequest(SocketHandle peer)
    {
        std::string text;
        uint64_t start = tickMilliseconds();
        char piece[1500];
        while (text.find("\r\n\r\n") == std::string::npos && text.size() < 65536 && tickMilliseconds() - start < 5000 &&
               !stop_) {
            if (socketWaitReadable(peer, 20) <= 0)
                continue;
            int got = socketReceive(peer, piece, sizeof piece);
            if (got <= 0)
                break;
            text.append(piece, static_cast<size_t>(got));
        }
        return text;
    }

    static void sendAll(SocketHandle peer, const std::string& bytes)
    {
        size_t sent = 0;
        uint64_t start = tickMilliseconds();
        while (sent < bytes.size() && tickMilliseconds() - start < 5000) {
            if (socketWaitWritable(peer, 20) <= 0)
                continue;
            int piece =
                socketSend(peer, bytes.data() + sent, static_cast<int>(std::min<size_t>(bytes.size() - sent, 65536)));
            if (piece <= 0)
                return;
            sent += static_cast<size_t>(piece);
        }
    }

    // Stays silent for up to silentMs, ending early when the client closes.
    void waitForClose(SocketHandle peer, uint32_t silentMs)
    {
        uint64_t start = tickMilliseconds();
        char sink[1500];
        while (tickMilliseconds() - start < silentMs && !stop_) {
            if (socketWaitReadable(peer, 20) > 0 && socketReceive(peer, sink, sizeof sink) <= 0)
                return;
        }
    }

    std::vector<PeerScript> scripts_;
    SocketHandle listening_ = invalidSocket;
    uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::mutex lock_;
    std::vector<std::string> requests_;
};
