/*
 * Turns values into the protocol's byte strings and back, and computes and checks password proofs.
 * The encoders return small strings that the packet builders join into payloads; none of these
 * carries a packet header, so the sender has to add it. Reader goes the other way: its calls share
 * one position and one failure flag, so they must follow the order of the fields, and one Ok()
 * after a run of reads covers them together. The crypto part works on raw digest bytes, not hex,
 * and a failed decryption gives nullopt instead of throwing.
 */
#include "fake_mysql/wire.hpp"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>
#include <stdexcept>

namespace fake_mysql {
namespace wire {

std::string Int1(std::uint8_t value) {
    return std::string(1, static_cast<char>(value));
}

std::string Int2(std::uint16_t value) {
    return {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
}

std::string Int3(std::uint32_t value) {
    // Bits 24 to 31 are dropped silently: 0x01020304 gives 04 03 02.
    return {static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff),
            static_cast<char>((value >> 16) & 0xff)};
}

std::string Int4(std::uint32_t value) {
    return Int2(static_cast<std::uint16_t>(value & 0xffff)) +
           Int2(static_cast<std::uint16_t>(value >> 16));
}

namespace {

// A marker byte, then the low `bytes` bytes of value, least significant first. Built by
// appending only: g++ 12 at -O3 takes "marker" + std::string for an overlapping copy
// (-Wrestrict).
std::string MarkedInt(char marker, std::uint64_t value, int bytes) {
    std::string out(1, marker);
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
    return out;
}

}  // namespace

std::string LenencInt(std::uint64_t value) {
    // From 251 on a marker is needed, because the first bytes 0xfb to 0xff have other meanings in
    // Reader::Lenenc. So 250 is the single byte fa, and 251 becomes fc fb 00.
    if (value < 251) {
        return Int1(static_cast<std::uint8_t>(value));
    }
    if (value < (1U << 16)) {
        return MarkedInt('\xfc', value, 2);
    }
    if (value < (1U << 24)) {
        return MarkedInt('\xfd', value, 3);
    }
    return MarkedInt('\xfe', value, 8);
}

std::string LenencString(std::string_view text) {
    return LenencInt(text.size()) + std::string(text);
}

std::string NulString(std::string_view text) {
    return std::string(text) + '\0';
}

bool Reader::Need(std::size_t length) {
    // Comparing with what is left, instead of adding length to pos_, keeps a huge length from
    // wrapping around. A failure leaves pos_ where it was.
    if (!ok_ || data_.size() - pos_ < length || pos_ > data_.size()) {
        ok_ = false;
        return false;
    }
    return true;
}

std::uint8_t Reader::U8() {
    if (!Need(1)) {
        return 0;
    }
    return static_cast<std::uint8_t>(data_[pos_++]);
}

std::uint16_t Reader::U16() {
    // The low byte has its own statement because the operands of | have no fixed order of
    // evaluation. With one byte left, that byte is returned and Ok() turns false, so a value
    // counts only while Ok() holds.
    const std::uint16_t low = U8();
    return static_cast<std::uint16_t>(low | (U8() << 8));
}

std::uint32_t Reader::U32() {
    const std::uint32_t low = U16();
    return low | (static_cast<std::uint32_t>(U16()) << 16);
}

std::uint64_t Reader::Lenenc() {
    const std::uint8_t first = U8();
    switch (first) {
        case 0xfc:
            return U16();
        case 0xfd: {
            const std::uint32_t low = U16();
            return low | (static_cast<std::uint32_t>(U8()) << 16);
        }
        case 0xfe: {
            const std::uint64_t low = U32();
            return low | (static_cast<std::uint64_t>(U32()) << 32);
        }
        case 0xfb:
        case 0xff:
            ok_ = false;  // NULL marker or error byte: no length here
            return 0;
        default:
            return first;
    }
}

std::string Reader::Fixed(std::size_t length) {
    if (!Need(length)) {
        return {};
    }
    std::string out(data_.substr(pos_, length));
    pos_ += length;
    return out;
}

std::string Reader::NulTerminated() {
    if (!ok_) {
        return {};
    }
    const std::size_t end = data_.find('\0', pos_);
    if (end == std::string_view::npos) {
        ok_ = false;
        return {};
    }
    std::string out(data_.substr(pos_, end - pos_));
    pos_ = end + 1;
    return out;
}

std::string Reader::LenencText() {
    const std::uint64_t length = Lenenc();
    // The 64-bit length is checked before the cast, so the cast cannot change it where size_t is
    // narrower. Fixed then compares it with the bytes that remain.
    if (!ok_ || length > data_.size()) {
        ok_ = false;
        return {};
    }
    return Fixed(static_cast<std::size_t>(length));
}

std::string OkPacket() {
    return Int1(0x00) + LenencInt(0) + LenencInt(0) + Int2(kStatusAutocommit) + Int2(0);
}

std::string ErrPacket(std::uint16_t code, std::string_view sqlState, std::string_view message) {
    // Neither the state nor the message has a length or terminator: the client takes five
    // characters after the # as the state, so sqlState must have exactly five.
    return Int1(0xff) + Int2(code) + "#" + std::string(sqlState) + std::string(message);
}

std::string EofPacket() {
    // Here the warning count comes before the status, the reverse of OkPacket.
    return Int1(0xfe) + Int2(0) + Int2(kStatusAutocommit);
}

std::string AuthSwitchRequest(std::string_view plugin, std::string_view scramble) {
    std::string out = Int1(0xfe);
    out += NulString(plugin);
    out += NulString(scramble);
    return out;
}

std::string ColumnDefinition(std::string_view name, std::uint8_t type, std::uint32_t length) {
    constexpr std::uint16_t kUtf8GeneralCi = 33;
    // The 0x0c is the length of the fixed fields after it, 2 + 4 + 1 + 2 + 1 + 2 = 12 bytes, and
    // must change with them.
    return LenencString("def") + LenencString("information_schema") + LenencString("COLUMNS") +
           LenencString("COLUMNS") + LenencString(name) + LenencString(name) + LenencInt(0x0c) +
           Int2(kUtf8GeneralCi) + Int4(length) + Int1(type) + Int2(0) + Int1(0) + Int2(0);
}

}  // namespace wire

namespace crypto {
namespace {

std::string Digest(const EVP_MD* md, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out, &length, md, nullptr) != 1) {
        throw std::runtime_error("EVP_Digest failed");
    }
    return std::string(reinterpret_cast<const char*>(out), length);
}

std::string Xor(std::string_view a, std::string_view b) {
    std::string out(a);
    // The result is as long as a. Both proofs pass two digests of the same hash, so no byte is
    // left without its partner.
    for (std::size_t i = 0; i < out.size() && i < b.size(); ++i) {
        out[i] = static_cast<char>(out[i] ^ b[i]);
    }
    return out;
}

}  // namespace

std::string Sha1(std::string_view data) {
    return Digest(EVP_sha1(), data);
}

std::string Sha256(std::string_view data) {
    return Digest(EVP_sha256(), data);
}

std::string NativeProof(std::string_view password, std::string_view scramble) {
    const std::string stage1 = Sha1(password);
    return Xor(stage1, Sha1(std::string(scramble) + Sha1(stage1)));
}

std::string Sha2Proof(std::string_view password, std::string_view scramble) {
    const std::string stage1 = Sha256(password);
    return Xor(stage1, Sha256(Sha256(stage1) + std::string(scramble)));
}

std::string XorWithScramble(std::string_view data, std::string_view scramble) {
    std::string out(data);
    // An empty scramble leaves the data as it is; testing for it also keeps the modulo from
    // dividing by zero. XOR undoes itself, so the same call hides a password and restores it.
    for (std::size_t i = 0; i < out.size() && !scramble.empty(); ++i) {
        out[i] = static_cast<char>(out[i] ^ scramble[i % scramble.size()]);
    }
    return out;
}

const RsaKey& RsaKey::Shared() {
    static const RsaKey key;
    return key;
}

RsaKey::RsaKey() {
    EVP_PKEY* pkey = EVP_RSA_gen(2048);
    if (pkey == nullptr) {
        throw std::runtime_error("RSA key generation failed");
    }
    key_ = pkey;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    if (!bio || PEM_write_bio_PUBKEY(bio.get(), pkey) != 1) {
        throw std::runtime_error("PEM encoding of the public key failed");
    }
    char* text = nullptr;
    // text points into the BIO's own buffer, which goes away with bio, so the PEM is copied out
    // here.
    const long length = BIO_get_mem_data(bio.get(), &text);
    publicPem_.assign(text, static_cast<std::size_t>(length));
}

RsaKey::~RsaKey() {
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key_));
}

std::optional<std::string> RsaKey::Decrypt(std::string_view cipherText) const {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new(static_cast<EVP_PKEY*>(key_), nullptr), &EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) != 1) {
        return std::nullopt;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(cipherText.data());
    std::size_t length = 0;
    // Without an output buffer the call only reports the largest size needed, 256 bytes for a
    // 2048-bit key. The second call writes the plain text and its true length, and resize cuts off
    // the rest.
    if (EVP_PKEY_decrypt(ctx.get(), nullptr, &length, in, cipherText.size()) != 1) {
        return std::nullopt;
    }
    std::string out(length, '\0');
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &length, in,
                         cipherText.size()) != 1) {
        return std::nullopt;
    }
    out.resize(length);
    return out;
}

}  // namespace crypto
}  // namespace fake_mysql
