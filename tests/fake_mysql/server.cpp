/*
 * Plays a MySQL server on loopback from a script and records what its client does. The server's
 * thread accepts connections and gives the first one to a Connection, which greets, authenticates
 * and then answers commands until the client quits or something ends the conversation. Steps that
 * return false mean that the conversation is over; the socket itself is closed in one place, in
 * Run. The Connection reads the script by reference and reports through Server::Update, while a
 * test takes a copy of the record with Snapshot, after WaitEnded when it needs the whole
 * conversation.
 */
#include "fake_mysql/server.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <random>
#include <thread>

#include "fake_mysql/wire.hpp"
#include "support/loopback.hpp"

namespace fake_mysql {
namespace {

// What a MySQL 8 server offers, TLS included (so that a client which wanted TLS would
// ask for it), but without CLIENT_DEPRECATE_EOF: result sets end with EOF packets.
constexpr std::uint32_t kServerCapabilities =
    kClientLongPassword | 0x2 /* FOUND_ROWS */ | 0x4 /* LONG_FLAG */ | kClientConnectWithDb |
    0x10 /* NO_SCHEMA */ | 0x40 /* ODBC */ | kClientLocalFiles | 0x100 /* IGNORE_SPACE */ |
    kClientProtocol41 | 0x400 /* INTERACTIVE */ | kClientSsl | 0x1000 /* IGNORE_SIGPIPE */ |
    0x2000 /* TRANSACTIONS */ | 0x4000 /* RESERVED */ | kClientSecureConnection |
    (1U << 16) /* MULTI_STATEMENTS */ | (1U << 17) /* MULTI_RESULTS */ |
    (1U << 18) /* PS_MULTI_RESULTS */ | kClientPluginAuth | kClientConnectAttrs |
    kClientPluginAuthLenencData;

constexpr std::size_t kScrambleLength = 20;
// The fixed start of a handshake response: 4 + 4 + 1 + 23 bytes. An SSL request stops there, while
// a full response goes on with at least the user name's NUL, so the length tells them apart.
constexpr std::size_t kSslRequestLength = 32;
// Only announced: SendRows does not hold values to it, so a script can send longer ones.
constexpr std::uint32_t kDeclaredColumnLength = 192;  // varchar(64) in a 3-byte charset

std::string MakeScramble() {
    // One generator for each thread, so servers running side by side in a test share no state and
    // need no lock.
    static thread_local std::mt19937 generator{std::random_device{}()};
    // Printable bytes only, as real servers send: no NUL that a client could cut at.
    std::uniform_int_distribution<int> byte(0x21, 0x7e);
    std::string out(kScrambleLength, '\0');
    for (char& c : out) {
        c = static_cast<char>(byte(generator));
    }
    return out;
}

std::string Greeting(std::string_view scramble, std::string_view plugin) {
    using namespace wire;
    constexpr std::uint8_t kUtf8mb4GeneralCi = 45;
    // The scramble travels in two parts, 8 bytes and then 12, and the capabilities as a low and a
    // high half. The announced length is 21 because it counts the NUL that ends the second part.
    return Int1(10) + NulString("8.0.36-fake") + Int4(4711) + std::string(scramble.substr(0, 8)) +
           Int1(0) + Int2(kServerCapabilities & 0xffff) + Int1(kUtf8mb4GeneralCi) +
           Int2(kStatusAutocommit) + Int2(kServerCapabilities >> 16) + Int1(kScrambleLength + 1) +
           std::string(10, '\0') + NulString(scramble.substr(8)) + NulString(plugin);
}

// Takes the fields strictly in wire order, each optional one only when the client's own capability
// bits announce it. The reader is asked once, at the end, whether every field was there, so
// nothing parsed before that check may be used.
std::optional<HandshakeResponse> ParseHandshakeResponse(std::string_view payload) {
    wire::Reader in(payload);
    HandshakeResponse out;
    out.capabilities = in.U32();
    out.maxPacket = in.U32();
    out.collation = in.U8();
    in.Fixed(23);
    out.user = in.NulTerminated();
    // Tested before the secure-connection bit because a client may set both, and then the
    // length-encoded form is the one on the wire. The one-byte length of the other form cannot go
    // beyond 255.
    if (out.capabilities & kClientPluginAuthLenencData) {
        out.authResponse = in.LenencText();
    } else if (out.capabilities & kClientSecureConnection) {
        out.authResponse = in.Fixed(in.U8());
    } else {
        out.authResponse = in.NulTerminated();
    }
    if (out.capabilities & kClientConnectWithDb) {
        out.database = in.NulTerminated();
    }
    if (out.capabilities & kClientPluginAuth) {
        out.plugin = in.NulTerminated();
    }
    if (!in.Ok()) {
        return std::nullopt;
    }
    return out;
}

bool IsTextType(std::uint8_t type) {
    // VARCHAR, the BLOB family, VAR_STRING and STRING all travel as length-encoded strings.
    return type == 0x0f || (type >= 0xf9 && type <= 0xfe) || type == 0xf5;
}

}  // namespace

// One client connection: the conversation, from the greeting to COM_QUIT or a drop.
class Connection {
  public:
    // Borrows both arguments: the server must outlive the connection, and Run, not this class,
    // closes the descriptor.
    Connection(Server& server, int fd) : server_(server), script_(server.script_), fd_(fd) {}
    void Serve();

  private:
    bool Send(std::string_view payload);
    std::optional<std::string> Receive();
    bool ReadExact(std::size_t length, std::string& out);
    bool WaitFor(short events);
    // True when the script stops answering here; then it has waited for the client to go.
    bool StallsAt(Stall point);
    // True when the script stops reading; then it has waited for its time to end.
    bool StopsReading();
    void Fault(std::string text);
    bool Authenticate(const HandshakeResponse& response, std::string scramble);
    bool Verify(const std::string& plugin, const std::string& scramble,
                const std::string& response);
    bool VerifyEncrypted(const std::string& scramble);
    bool SendPublicKey();
    bool Grant();
    bool Deny(std::string_view why);
    void CommandLoop();
    void Query(const std::string& text);
    void Prepare(const std::string& text);
    bool Execute(const std::string& payload);
    void ReadParameters(wire::Reader& in, std::size_t count, Execution& run);
    // The result set; with dropAfter, only that many rows and then no EOF (false).
    bool SendRows(const std::vector<Row>& rows, std::optional<std::size_t> dropAfter);

    Server& server_;
    const Script& script_;
    int fd_;
    // Number of the next packet to send. Receive sets it to one past the client's, Send counts it
    // up, and it wraps from 255 to 0.
    std::uint8_t seq_ = 0;
    std::uint32_t lastStatementId_ = 0;
    // Changed together with texts_: Prepare adds to both and COM_STMT_CLOSE erases from both.
    // Execute takes an id missing here as unknown and so looks up texts_ only for open ones.
    std::map<std::uint32_t, std::size_t> paramCounts_;  // open statements
    std::map<std::uint32_t, std::string> texts_;        // and their texts
    // Counts executions of open statements from 0, refused ones included; the script's drop names
    // one by this index.
    std::size_t executions_ = 0;
    // Counts prepares from 0, refused ones included, for the script's refusedPrepares.
    std::size_t prepares_ = 0;
};

// Only notes the fault. Whether the conversation goes on is up to the caller.
void Connection::Fault(std::string text) {
    server_.Update([&](Record& r) { r.faults.push_back(std::move(text)); });
}

// The deadline starts anew with each call, so a client that keeps sending or taking bytes is not
// cut off, however long the whole takes. A hang-up also counts as ready and is left for the
// following recv or send to find. Stopping gives false without a fault.
bool Connection::WaitFor(short events) {
    const auto deadline = std::chrono::steady_clock::now() + script_.timeout;
    while (!server_.Stopping()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            Fault("timed out waiting for the client");
            return false;
        }
        pollfd p{fd_, events, 0};
        // Waits in slices of 50 ms so that a stopping server is noticed soon, not only at the
        // deadline.
        const int ready = poll(&p, 1, 50);
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
    return false;
}

bool Connection::StallsAt(Stall point) {
    if (script_.stall != point) {
        return false;
    }
    // Noted before the wait, so a test can see the stall while the client is still hanging in it.
    server_.Update([](Record& r) { r.stalled = true; });
    // Reads and drops whatever comes until the client closes its end; a client that waits
    // for ever gets its connection closed after the script's timeout.
    const auto deadline = std::chrono::steady_clock::now() + script_.timeout;
    while (!server_.Stopping() && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 50) > 0) {
            char buffer[4096];
            // A result of 0 is the client closing its end, the usual way out. Bytes dropped here
            // do not go into the record's received.
            if (recv(fd_, buffer, sizeof buffer, 0) <= 0) {
                break;
            }
        }
    }
    return true;
}

// Unlike StallsAt it does not touch the socket, so once the buffers are full the client's writes
// get stuck. It cannot notice the client leaving either, and so lasts the full timeout unless the
// server stops.
bool Connection::StopsReading() {
    if (script_.stall != Stall::kReading) {
        return false;
    }
    server_.Update([](Record& r) { r.stalled = true; });
    // Reads nothing: the client's bytes stay in the buffers until the server closes.
    const auto deadline = std::chrono::steady_clock::now() + script_.timeout;
    while (!server_.Stopping() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool Connection::ReadExact(std::size_t length, std::string& out) {
    out.clear();
    while (out.size() < length) {
        if (!WaitFor(POLLIN)) {
            return false;
        }
        char buffer[65536];
        // Never asks for more than is missing, so the start of a following packet stays in the
        // socket for the next call. A length of 0 succeeds without reading.
        const std::size_t want = std::min(sizeof buffer, length - out.size());
        const ssize_t got = recv(fd_, buffer, want, 0);
        if (got <= 0) {
            return false;  // the client closed its end (or the socket broke)
        }
        out.append(buffer, static_cast<std::size_t>(got));
        // Recorded piece by piece, headers included, so a packet that breaks off midway still
        // shows the part that came.
        server_.Update(
            [&](Record& r) { r.received.append(buffer, static_cast<std::size_t>(got)); });
    }
    return true;
}

std::optional<std::string> Connection::Receive() {
    std::string header;
    if (!ReadExact(4, header)) {
        return std::nullopt;
    }
    // Three length bytes, lowest first, then the sequence number: 05 00 00 00 announces 5 bytes
    // and leaves seq_ at 1.
    const std::size_t length =
        static_cast<unsigned char>(header[0]) | (static_cast<unsigned char>(header[1]) << 8) |
        (static_cast<std::size_t>(static_cast<unsigned char>(header[2])) << 16);
    // This length means that the payload goes on in another packet. Packets are not joined here,
    // so the conversation ends.
    if (length == 0xffffff) {
        Fault("client packet of 16 MiB or more");
        return std::nullopt;
    }
    // Answers carry on the client's numbering: a command numbered 0 is answered with 1, 2, 3 and
    // so on.
    seq_ = static_cast<std::uint8_t>(static_cast<unsigned char>(header[3]) + 1);
    std::string payload;
    if (!ReadExact(length, payload)) {
        return std::nullopt;
    }
    return payload;
}

// Frames the payload as one packet and does not split it, so it has to stay below 0xffffff bytes.
// The script's delay applies to each packet: with 25 ms, a result set of 5 columns and 2 rows
// takes at least 10 times that, counting its column count and two EOFs.
bool Connection::Send(std::string_view payload) {
    if (script_.packetDelay.count() > 0) {
        std::this_thread::sleep_for(script_.packetDelay);
    }
    std::string packet =
        wire::Int3(static_cast<std::uint32_t>(payload.size())) + wire::Int1(seq_++);
    packet.append(payload);
    std::size_t sent = 0;
    while (sent < packet.size()) {
        if (!WaitFor(POLLOUT)) {
            return false;
        }
        // Without MSG_NOSIGNAL a client that has already gone would raise SIGPIPE and end the
        // whole test process. A send may also take only part of the packet, hence the loop.
        const ssize_t n = send(fd_, packet.data() + sent, packet.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void Connection::Serve() {
    std::string scramble = MakeScramble();
    if (StallsAt(Stall::kGreeting) || !Send(Greeting(scramble, script_.greetingPlugin))) {
        return;
    }
    const std::optional<std::string> first = Receive();
    if (!first) {
        return;
    }
    if (first->size() == kSslRequestLength) {
        wire::Reader in(*first);
        if (in.U32() & kClientSsl) {
            // TLS is not spoken here: note the request and end the connection.
            server_.Update([](Record& r) { r.sslRequest = true; });
            return;
        }
    }
    const std::optional<HandshakeResponse> response = ParseHandshakeResponse(*first);
    if (!response) {
        Fault("malformed handshake response");
        return;
    }
    // Stored before the credentials are checked, so a denied login leaves its handshake in the
    // record too.
    server_.Update([&](Record& r) { r.handshake = *response; });
    if (!Authenticate(*response, std::move(scramble))) {
        return;
    }
    server_.Update([](Record& r) { r.authenticated = true; });
    CommandLoop();
}

// The method is the one the script switches to, else the greeting's. An unknown user is denied
// before any switch is sent.
bool Connection::Authenticate(const HandshakeResponse& response, std::string scramble) {
    const std::string plugin = script_.switchPlugin.value_or(script_.greetingPlugin);
    if (response.user != script_.user) {
        return Deny("unknown user");
    }
    std::string answer = response.authResponse;
    // A switch happens when the script forces one, even to the method the client already used, or
    // when the client answered for another method than the greeting's.
    if (script_.switchPlugin || response.plugin != plugin) {
        // The new scramble replaces the greeting's for all that follows; an answer computed from
        // the old one fails in Verify.
        scramble = MakeScramble();
        if (!Send(wire::AuthSwitchRequest(plugin, scramble))) {
            return false;
        }
        const std::optional<std::string> next = Receive();
        if (!next) {
            return false;
        }
        server_.Update([&](Record& r) { r.authPackets.push_back(*next); });
        answer = *next;
    }
    return Verify(plugin, scramble, answer);
}

bool Connection::Verify(const std::string& plugin, const std::string& scramble,
                        const std::string& response) {
    const std::string& password = script_.password;
    if (plugin == "mysql_native_password") {
        return response == crypto::NativeProof(password, scramble) ? Grant()
                                                                   : Deny("wrong native proof");
    }
    if (plugin == "caching_sha2_password") {
        if (response != crypto::Sha2Proof(password, scramble)) {
            return Deny("wrong SHA-256 scramble");
        }
        // On a cache hit the proof is enough, and the client gets two packets in a row, the notice
        // and the OK. Otherwise it is told to go on with full authentication and must ask for the
        // public key.
        if (script_.sha2Cache == Sha2Cache::kHit) {
            return Send("\x01\x03") && Grant();
        }
        if (!Send("\x01\x04")) {
            return false;
        }
        const std::optional<std::string> request = Receive();
        if (!request) {
            return false;
        }
        server_.Update([&](Record& r) { r.authPackets.push_back(*request); });
        // A client that sends its password here in place of the key request is turned away.
        if (*request != "\x02") {
            return Deny("full authentication without a public key request");
        }
        return SendPublicKey() && VerifyEncrypted(scramble);
    }
    if (plugin == "sha256_password") {
        // Here the client's first answer must itself be the key request, and its byte is 1, not
        // the 2 used above.
        if (response != "\x01") {
            return Deny("sha256_password without a public key request");
        }
        return SendPublicKey() && VerifyEncrypted(scramble);
    }
    // The methods a client must refuse: a hostile server takes whatever comes, so that a
    // client which answers them gets a working connection (and the tests see it).
    if (plugin == "mysql_clear_password" || plugin == "mysql_old_password") {
        return Grant();
    }
    return Deny("unknown authentication method");
}

bool Connection::SendPublicKey() {
    server_.Update([](Record& r) { r.publicKeyRequested = true; });
    return Send("\x01" + crypto::RsaKey::Shared().PublicPem());
}

// The client mixes the password and its closing NUL with the scramble and then encrypts, so this
// decrypts first and applies the XOR again, which undoes it. For the password "pw" three bytes
// must come out: p, w and NUL. It needs the same shared key that SendPublicKey sent.
bool Connection::VerifyEncrypted(const std::string& scramble) {
    const std::optional<std::string> cipher = Receive();
    if (!cipher) {
        return false;
    }
    server_.Update([&](Record& r) { r.authPackets.push_back(*cipher); });
    const std::optional<std::string> plain = crypto::RsaKey::Shared().Decrypt(*cipher);
    if (!plain) {
        return Deny("the password packet is no RSA-OAEP cipher text for this key");
    }
    const std::string expected = script_.password + '\0';
    return crypto::XorWithScramble(*plain, scramble) == expected
               ? Grant()
               : Deny("the decrypted password is wrong");
}

bool Connection::Grant() {
    return Send(wire::OkPacket());
}

// Returns false whatever happens to the packet, so callers can end with it directly. The precise
// reason goes only into the record; the client reads the general or the scripted message.
bool Connection::Deny(std::string_view why) {
    Fault("access denied: " + std::string(why));
    Send(wire::ErrPacket(
        1045, "28000",
        script_.deniedMessage.value_or("Access denied for user '" + script_.user + "'")));
    return false;
}

void Connection::CommandLoop() {
    for (;;) {
        // Holds back until a first prepare has been handled, so that login and SET NAMES still go
        // through and the client gets stuck on a later command.
        if (prepares_ > 0 && StopsReading()) {
            return;
        }
        const std::optional<std::string> packet = Receive();
        if (!packet) {
            return;
        }
        // The code below takes the first byte as the command, so a packet without one cannot be
        // handled.
        if (packet->empty()) {
            Fault("empty command packet");
            return;
        }
        const std::uint8_t code = static_cast<std::uint8_t>((*packet)[0]);
        const std::string body = packet->substr(1);
        server_.Update([&](Record& r) { r.commands.push_back({code, body}); });
        // Checked after the command is recorded but before it is handled: a stalled prepare
        // appears in commands, but not in prepares.
        if ((code == kComQuery && StallsAt(Stall::kSetNames)) ||
            (code == kComStmtPrepare && StallsAt(Stall::kPrepare)) ||
            (code == kComStmtExecute && StallsAt(Stall::kExecute))) {
            return;
        }
        switch (code) {
            case kComQuit:
                server_.Update([](Record& r) { r.quit = true; });
                return;
            case kComQuery:
                Query(body);
                break;
            case kComStmtPrepare:
                Prepare(body);
                break;
            case kComStmtExecute:
                // False means a scripted drop, a stall or a failed send. The other answers leave
                // their send result aside, and a lost client shows at the next Receive.
                if (!Execute(body)) {
                    return;
                }
                break;
            case kComStmtClose: {
                wire::Reader in(body);
                const std::uint32_t id = in.U32();
                paramCounts_.erase(id);
                texts_.erase(id);
                server_.Update([&](Record& r) { r.closedStatements.push_back(id); });
                break;  // no answer, as the protocol has it
            }
            case kComStmtReset:
                Send(wire::OkPacket());
                break;
            default:
                Send(wire::ErrPacket(1047, "08S01", "Unknown command"));
        }
    }
}

// Of plain queries only SET NAMES can succeed, with the exact name looked up in the script: "SET
// NAMES utf8" needs "utf8" among its charsets. Everything else gets an error, and the connection
// stays open.
void Connection::Query(const std::string& text) {
    server_.Update([&](Record& r) { r.queries.push_back(text); });
    const std::string_view prefix = "SET NAMES ";
    if (text.starts_with(prefix)) {
        const std::string name = text.substr(prefix.size());
        if (script_.charsets.contains(name)) {
            Send(wire::OkPacket());
        } else if (name.empty()) {
            Send(wire::ErrPacket(1064, "42000", "You have an error in your SQL syntax"));
        } else {
            Send(wire::ErrPacket(1115, "42000", "Unknown character set: '" + name + "'"));
        }
        return;
    }
    Send(wire::ErrPacket(1064, "42000", "Statement not scripted"));
}

void Connection::Prepare(const std::string& text) {
    server_.Update([&](Record& r) { r.prepares.push_back(text); });
    // The increment sits in the condition so that each prepare counts exactly once, before any
    // refusal. A refused statement gets no id.
    if (script_.refusedPrepares.contains(prepares_++)) {
        Send(wire::ErrPacket(1146, "42S02", "Table 'scripted.refused' doesn't exist"));
        return;
    }
    // A statement that holds a refused one as a derived table (a batch of checks) is
    // refused as well, for the first it holds.
    std::size_t earliest = std::string::npos;
    std::uint16_t refusal = 0;
    for (const auto& [statement, number] : script_.refusedStatements) {
        // An exact match counts as position 0 and no match gives npos, which is never less than
        // earliest. In "SELECT 1 FROM (A) AS d0 UNION ALL SELECT 1 FROM (B) AS d1" A is found at
        // 14 and B further on, so with both refused the client gets A's number, whatever the order
        // of the map.
        const std::size_t at = text == statement ? 0 : text.find("(" + statement + ")");
        if (at < earliest) {
            earliest = at;
            refusal = number;
        }
    }
    if (earliest != std::string::npos) {
        Send(wire::ErrPacket(refusal, "42000", "SELECT command denied (scripted)"));
        return;
    }
    // Every question mark counts, even one inside a quoted string, so statements must use it for
    // parameters only.
    const std::size_t params = static_cast<std::size_t>(std::count(text.begin(), text.end(), '?'));
    const std::uint32_t id = ++lastStatementId_;
    paramCounts_[id] = params;
    texts_[id] = text;
    using namespace wire;
    // Announces the script's columns for whatever statement was prepared. The counts must match
    // the definitions that follow, for the client reads exactly that many.
    Send(Int1(0) + Int4(id) + Int2(static_cast<std::uint16_t>(script_.columns.size())) +
         Int2(static_cast<std::uint16_t>(params)) + Int1(0) + Int2(0));
    for (std::size_t i = 0; i < params; ++i) {
        Send(ColumnDefinition("?", kTypeVarString, 0));
    }
    // A group of definitions is closed by an EOF only when it has members. After a count of 0 the
    // client expects none and would take it for the next answer.
    if (params > 0) {
        Send(EofPacket());
    }
    for (const std::string& name : script_.columns) {
        Send(ColumnDefinition(name, kTypeVarString, kDeclaredColumnLength));
    }
    if (!script_.columns.empty()) {
        Send(EofPacket());
    }
}

void Connection::ReadParameters(wire::Reader& in, std::size_t count, Execution& run) {
    if (count == 0) {
        return;
    }
    // One bit for each parameter, rounded up to whole bytes: 1 to 8 take one byte, 9 take two.
    // Unlike in a result row, the bits start at 0.
    const std::string nulls = in.Fixed((count + 7) / 8);
    if (in.U8() == 1) {
        for (std::size_t i = 0; i < count; ++i) {
            // The type is in the low byte; the high byte carries a flag.
            run.types.push_back(static_cast<std::uint8_t>(in.U16() & 0xff));
        }
    } else {
        Fault("COM_STMT_EXECUTE without parameter types");
    }
    // Ok is tested before the bitmap is indexed, so a payload that ended early stops the loop.
    for (std::size_t i = 0; i < count && in.Ok(); ++i) {
        // A NULL has no bytes among the values, so nothing is read for it.
        if (static_cast<unsigned char>(nulls[i / 8]) & (1U << (i % 8))) {
            run.params.emplace_back(std::nullopt);
        } else if (i < run.types.size() && !IsTextType(run.types[i])) {
            // Stops here because only strings are decoded: without knowing this value's length the
            // next one cannot be found.
            Fault("a parameter that is no string");
            return;
        } else {
            run.params.emplace_back(in.LenencText());
        }
    }
}

bool Connection::Execute(const std::string& payload) {
    wire::Reader in(payload);
    Execution run;
    run.statementId = in.U32();
    run.flags = in.U8();
    in.U32();  // iteration count, always 1
    const auto open = paramCounts_.find(run.statementId);
    if (!in.Ok() || open == paramCounts_.end()) {
        Fault("COM_STMT_EXECUTE for an unknown statement");
        // An error answer that was sent returns true, so the client may go on with other
        // statements on this connection.
        return Send(wire::ErrPacket(1243, "HY000", "Unknown prepared statement handler"));
    }
    ReadParameters(in, open->second, run);
    if (!in.Ok()) {
        Fault("malformed COM_STMT_EXECUTE");
    }
    server_.Update([&](Record& r) { r.executions.push_back(run); });
    const std::size_t index = executions_++;
    static const std::vector<Row> kNoRows;
    const std::vector<Row>* rows = &kNoRows;
    // With parameters, the first one names the table whose rows are sent; without any, the
    // statement's own text selects them. A name or text not in the script, or a NULL first
    // parameter, gives an empty result set, not an error.
    if (!run.params.empty() && run.params.front()) {
        const auto table = script_.tables.find(*run.params.front());
        if (table != script_.tables.end()) {
            rows = &table->second;
        }
    } else if (run.params.empty()) {
        const auto statement = script_.statementRows.find(texts_[run.statementId]);
        if (statement != script_.statementRows.end()) {
            rows = &statement->second;
        }
    }
    // Refuses a table whose statement was prepared without trouble, as when it goes away between
    // the two steps. The execution has already taken its index.
    if (!run.params.empty() && run.params.front() &&
        script_.refusedExecutions.contains(*run.params.front())) {
        return Send(wire::ErrPacket(1146, "42S02",
                                    "Table '" + *run.params.front() + "' was dropped meanwhile"));
    }
    std::optional<std::size_t> dropAfter;
    // Drop{0, 2} makes the first execution send two rows and then end the connection.
    if (script_.drop && script_.drop->execution == index) {
        dropAfter = script_.drop->rowsBefore;
    }
    return SendRows(*rows, dropAfter);
}

bool Connection::SendRows(const std::vector<Row>& rows, std::optional<std::size_t> dropAfter) {
    using namespace wire;
    const std::size_t columns = script_.columns.size();
    bool ok = Send(LenencInt(columns));
    for (const std::string& name : script_.columns) {
        // Once a send has failed, ok keeps all later ones from being tried.
        ok = ok && Send(ColumnDefinition(name, kTypeVarString, kDeclaredColumnLength));
    }
    ok = ok && Send(EofPacket());
    for (std::size_t i = 0; ok && i < rows.size(); ++i) {
        // If the script asks for at least as many rows as there are, all are sent and only the
        // closing EOF is left out.
        if (dropAfter && i == *dropAfter) {
            break;
        }
        // Binary row: header 0, NULL bitmap with an offset of two bits, then the values.
        std::string nulls((columns + 7 + 2) / 8, '\0');
        std::string values;
        for (std::size_t c = 0; c < columns; ++c) {
            // A row shorter than the column list is filled up with NULLs.
            const std::optional<std::string> value = c < rows[i].size() ? rows[i][c] : std::nullopt;
            if (value) {
                values += LenencString(*value);
            } else {
                // Column 0 sets bit 2 of the first byte; column 6 gives 6 + 2 = 8 and so sets bit
                // 0 of the second.
                nulls[(c + 2) / 8] = static_cast<char>(nulls[(c + 2) / 8] | (1 << ((c + 2) % 8)));
            }
        }
        ok = Send(Int1(0) + nulls + values);
        // The client holds exactly one row when the stall begins. An empty result set never gets
        // here.
        if (ok && i == 0 && StallsAt(Stall::kInRows)) {
            return false;
        }
    }
    if (dropAfter) {
        server_.Update([](Record& r) { r.dropped = true; });
        return false;  // the caller closes the socket
    }
    return ok && Send(EofPacket());
}

Server::Server(Script script) : script_(std::move(script)) {
    const support::LoopbackSocket listening = support::listenOnLoopback(8);
    listenFd_ = listening.fd;
    port_ = listening.port;
    // Set before any client connects: an accepted socket takes the listener's buffer, and
    // its window follows it from the handshake on.
    if (script_.receiveBuffer) {
        setsockopt(listenFd_, SOL_SOCKET, SO_RCVBUF, &*script_.receiveBuffer,
                   sizeof *script_.receiveBuffer);
    }
    // Started last, since Run uses the listening socket at once. The port is known by then, and a
    // client that connects early waits in the backlog.
    thread_ = std::thread([this] { Run(); });
}

Server::~Server() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // Joined before the listening socket is closed, because Run polls it until it sees stop_.
    thread_.join();
    close(listenFd_);
}

std::string Server::Address() const {
    return "127.0.0.1:" + std::to_string(port_);
}

bool Server::Stopping() const {
    std::lock_guard lock(mutex_);
    return stop_;
}

// False when the first connection has not ended within twice the script's timeout, for example 7 s
// for 3500 ms.
bool Server::WaitEnded() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, script_.timeout * 2, [this] { return record_.ended; });
}

// A copy made under the lock, as the server's thread may still be writing. Taken before the end,
// it shows the conversation so far.
Record Server::Snapshot() const {
    std::lock_guard lock(mutex_);
    return record_;
}

// Serves one conversation in its life. Later connections are accepted, counted and closed at once,
// so a client that reconnects shows up as a higher count and gets no greeting.
void Server::Run() {
    while (!Stopping()) {
        pollfd p{listenFd_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) {
            continue;
        }
        // Close-on-exec keeps a command started by a test from inheriting the socket and holding
        // the connection open.
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        bool first = false;
        Update([&](Record& r) { first = ++r.connections == 1; });
        if (first) {
            try {
                Connection(*this, fd).Serve();
            } catch (const std::exception& e) {
                Update([&](Record& r) {
                    r.faults.push_back(std::string("server error: ") + e.what());
                });
            }
            // Ends the connection for the client even if a forked child still holds a copy of the
            // descriptor, which close alone would not.
            shutdown(fd, SHUT_RDWR);
        }
        close(fd);
        if (first) {
            // Set only after the close, so once WaitEnded returns true the server's side of the
            // connection is gone.
            Update([](Record& r) { r.ended = true; });
        }
    }
}

}  // namespace fake_mysql
