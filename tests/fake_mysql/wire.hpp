#pragma once
// Byte-level pieces of the MySQL client/server protocol as the fake server needs them:
// integers and strings in the protocol's encodings, a bounds-checked reader, the generic
// reply packets, and the hashes and RSA key of the password-based authentication methods.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fake_mysql {

// Capability flags the tests look at, with the values of the protocol.
inline constexpr std::uint32_t kClientLongPassword = 1U << 0;
inline constexpr std::uint32_t kClientConnectWithDb = 1U << 3;
inline constexpr std::uint32_t kClientLocalFiles = 1U << 7;
inline constexpr std::uint32_t kClientProtocol41 = 1U << 9;
inline constexpr std::uint32_t kClientSsl = 1U << 11;
inline constexpr std::uint32_t kClientSecureConnection = 1U << 15;
inline constexpr std::uint32_t kClientPluginAuth = 1U << 19;
inline constexpr std::uint32_t kClientConnectAttrs = 1U << 20;
inline constexpr std::uint32_t kClientPluginAuthLenencData = 1U << 21;

// Command bytes.
inline constexpr std::uint8_t kComQuit = 0x01;
inline constexpr std::uint8_t kComQuery = 0x03;
inline constexpr std::uint8_t kComStmtPrepare = 0x16;
inline constexpr std::uint8_t kComStmtExecute = 0x17;
inline constexpr std::uint8_t kComStmtClose = 0x19;
inline constexpr std::uint8_t kComStmtReset = 0x1a;

// Column and parameter types.
inline constexpr std::uint8_t kTypeVarString = 0xfd;
inline constexpr std::uint8_t kTypeString = 0xfe;

namespace wire {

std::string Int1(std::uint8_t value);
std::string Int2(std::uint16_t value);
std::string Int3(std::uint32_t value);
std::string Int4(std::uint32_t value);
std::string LenencInt(std::uint64_t value);
std::string LenencString(std::string_view text);
std::string NulString(std::string_view text);

// Reads protocol fields from a payload; once a read runs past the end, Ok() stays false
// and every later read gives zero or an empty text.
class Reader {
  public:
    explicit Reader(std::string_view data) : data_(data) {}
    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::uint64_t Lenenc();
    std::string Fixed(std::size_t length);
    std::string NulTerminated();
    std::string LenencText();
    bool Ok() const { return ok_; }

  private:
    bool Need(std::size_t length);
    std::string_view data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// The status word every reply carries: autocommit on, nothing else.
inline constexpr std::uint16_t kStatusAutocommit = 0x0002;

std::string OkPacket();
std::string ErrPacket(std::uint16_t code, std::string_view sqlState, std::string_view message);
std::string EofPacket();
// The request to go on with another authentication method, with a fresh scramble.
std::string AuthSwitchRequest(std::string_view plugin, std::string_view scramble);
// A column definition (protocol 4.1) of a text column in utf8_general_ci.
std::string ColumnDefinition(std::string_view name, std::uint8_t type, std::uint32_t length);

}  // namespace wire

namespace crypto {

std::string Sha1(std::string_view data);
std::string Sha256(std::string_view data);
// What mysql_native_password sends: SHA1(pw) XOR SHA1(scramble . SHA1(SHA1(pw))).
std::string NativeProof(std::string_view password, std::string_view scramble);
// What caching_sha2_password sends first: SHA256(pw) XOR SHA256(SHA256(SHA256(pw)) . scramble).
std::string Sha2Proof(std::string_view password, std::string_view scramble);
// Each byte XOR the scramble byte at the same position modulo the scramble's length.
std::string XorWithScramble(std::string_view data, std::string_view scramble);

// One RSA key pair per process, made on first use (key generation is slow).
class RsaKey {
  public:
    static const RsaKey& Shared();
    // The public key as a PEM "PUBLIC KEY" block, the form servers send on request.
    const std::string& PublicPem() const { return publicPem_; }
    // RSA-OAEP (SHA-1) decryption; nullopt when the text is no valid cipher text.
    std::optional<std::string> Decrypt(std::string_view cipherText) const;
    ~RsaKey();
    RsaKey(const RsaKey&) = delete;
    RsaKey& operator=(const RsaKey&) = delete;

  private:
    RsaKey();
    void* key_ = nullptr;  // EVP_PKEY*, kept opaque so that users need no OpenSSL headers
    std::string publicPem_;
};

}  // namespace crypto
}  // namespace fake_mysql
