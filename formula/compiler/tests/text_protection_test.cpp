/*
 * Pins the formula text protection at each layer: the RC5 block cipher against fixed vectors, the
 * padded text encryption, the unpadded Base64, and the memory form that chains them. A last test
 * fixes the values of the formula hash. Stored texts and hashes depend on these exact bytes, so a
 * change that still round-trips can fail here.
 */
#include <gtest/gtest.h>

#include "formula/compiler/formula_hash.h"
#include "formula/compiler/protection_keys.h"
#include "formula/compiler/rc5.h"
#include "formula/compiler/text_protection.h"

#include <string>

namespace {

// Reads two digits at a time and ignores an odd last one. std::stoi throws if a pair does not
// start with a hex digit.
std::string fromHex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string toHex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a negative char would give a negative index after the shift.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

struct Rc5Vector {
    int rounds;
    const char* key;
    const char* plain;
    const char* cipher;
};

}  // namespace

// Published vectors: the RC5/RC6 vector draft (12, 16 and 20 rounds) and NESSIE.
TEST(Rc5Cipher, MatchesPublishedVectorsBothWays)
{
    const Rc5Vector vectors[] = {
        {12, "000102030405060708090A0B0C0D0E0F", "0001020304050607", "C8D3B3C486700CFA"},
        {16, "000102030405060708090A0B0C0D0E0F", "0001020304050607", "3E2E95357027D896"},
        {20, "000102030405060708090A0B0C0D0E0F", "0001020304050607", "2A0EDC0E9431FF73"},
        {12, "42424242424242424242424242424242", "4242424242424242", "82151FF806A10919"},
    };
    for (const Rc5Vector& v : vectors) {
        SCOPED_TRACE(v.cipher);
        std::string key = fromHex(v.key);
        Rc5Cipher cipher(reinterpret_cast<const uint8_t*>(key.data()), key.size(), v.rounds);
        std::string block = fromHex(v.plain);
        auto* p = reinterpret_cast<uint8_t*>(&block[0]);
        // Input and output are the same block, so this also checks that the cipher can work in
        // place. The decryption below then starts from the ciphertext left there.
        cipher.encryptBlock(p, p);
        EXPECT_EQ(toHex(block), v.cipher);
        cipher.decryptBlock(p, p);
        EXPECT_EQ(toHex(block), v.plain);
    }
}

TEST(TextProtection, Rc5EncryptPadsToWholeBlocksAndRoundTrips)
{
    const std::string key = "k";
    for (size_t len : {1u, 5u, 7u, 8u, 9u, 16u, 100u}) {
        SCOPED_TRACE(len);
        std::string plain(len, '\0');
        for (size_t i = 0; i < len; ++i)
            plain[i] = char(i * 37);  // includes zero bytes
        std::string text = plain;
        RC5_encrypt(key, text);
        // Padding adds 1 to 8 bytes: 7 grows to 8, 8 to 16 and 100 to 104.
        EXPECT_EQ(text.size(), (len / 8 + 1) * 8);
        EXPECT_NE(text.substr(0, len), plain);
        RC5_decrypt(key, text);
        EXPECT_EQ(text, plain);
    }
}

TEST(TextProtection, Rc5EncryptUsesTheSixteenRoundCipherInEcb)
{
    // Two equal blocks encrypt to two equal blocks, and the pad block is
    // eight bytes of value 8 under the same cipher.
    std::string key = fromHex("000102030405060708090A0B0C0D0E0F");
    std::string text = fromHex("00010203040506070001020304050607");
    RC5_encrypt(key, text);
    // Two data blocks and one full pad block, since 16 is already a multiple of 8.
    ASSERT_EQ(text.size(), 24u);
    // This is the 16-round result from the vector table above, which fixes the round count.
    EXPECT_EQ(toHex(text.substr(0, 8)), "3E2E95357027D896");
    EXPECT_EQ(text.substr(0, 8), text.substr(8, 8));
    Rc5Cipher cipher(reinterpret_cast<const uint8_t*>(key.data()), key.size(), 16);
    std::string pad(8, '\x08');
    auto* p = reinterpret_cast<uint8_t*>(&pad[0]);
    cipher.encryptBlock(p, p);
    EXPECT_EQ(text.substr(16), pad);
}

TEST(TextProtection, Rc5EdgeCases)
{
    std::string empty;
    RC5_encrypt("", empty);
    // Empty text gets no pad block.
    EXPECT_TRUE(empty.empty());

    std::string withEmptyKey = "formula";
    std::string withGuid = "formula";
    RC5_encrypt("", withEmptyKey);
    RC5_encrypt(protectionKeys().guidKey, withGuid);
    // An empty key stands for the GUID key.
    EXPECT_EQ(withEmptyKey, withGuid);

    // Twelve bytes are not whole blocks, so decryption leaves them as they are.
    std::string twelve = "0123456789ab";
    RC5_decrypt("key", twelve);
    EXPECT_EQ(twelve, "0123456789ab");

    // A wrong key gives an invalid pad far more often than not; whatever it
    // gives stays inside the text.
    std::string text = "secret source";
    RC5_encrypt("right", text);
    RC5_decrypt("wrong", text);
    // The 13 bytes were padded to 16, and removing a pad can only shorten them.
    EXPECT_LE(text.size(), 16u);
    EXPECT_NE(text, "secret source");
}

TEST(TextProtection, Base64MatchesRfc4648WithoutPadding)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},          {"f", "Zg"},           {"fo", "Zm8"},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        std::string encoded, decoded;
        Base64Encode(c.first, encoded);
        EXPECT_EQ(encoded, c.second);
        Base64Decode(encoded, decoded);
        EXPECT_EQ(decoded, c.first);
    }
    std::string all;
    // All byte values occur, and 256 % 3 = 1 also runs the one-byte tail.
    for (int i = 0; i < 256; ++i)
        all += char(i);
    std::string encoded, decoded;
    Base64Encode(all, encoded);
    EXPECT_EQ(encoded.find('='), std::string::npos);
    Base64Decode(encoded, decoded);
    EXPECT_EQ(decoded, all);
}

TEST(TextProtection, Base64DecodeRefusesAnythingTheEncoderDoesNotWrite)
{
    // Refused are padding, characters outside the alphabet and lengths of 4k + 1, such as the five
    // of "Zm9vY", whose last character carries only 6 bits. The stale text shows that the output
    // is cleared.
    for (const char* bad : {"Zg==", "Zm9vY", "Zm9v!A==", "Zm 9v", "Zm9-", "="}) {
        std::string out = "stale";
        Base64Decode(bad, out);
        EXPECT_TRUE(out.empty()) << bad;
    }
}

TEST(TextProtection, MemoryFormRoundTripsUnderTheGuidKey)
{
    const std::string source = "MA5:=MA(CLOSE,5);\r\n'quoted' \"text\"";
    std::string memory = toMemoryForm(source);
    std::string bytes, expected = source;
    RC5_encrypt(protectionKeys().guidKey, expected);
    Base64Decode(memory, bytes);
    // The decoded bytes are still encrypted and padded, so they are compared with the ciphertext,
    // not the source.
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(fromMemoryForm(memory), source);
    EXPECT_EQ(toMemoryForm(""), "");
}

TEST(FormulaHash, IgnoresAsciiCaseAndMatchesKnownValues)
{
    EXPECT_EQ(hhlhash(""), 5381u);
    // Letters are folded to upper case before hashing. Each step is hash * 33 + byte from 5381:
    // 'A' gives 177638, 'B' 5862120 and 'C' 193450027.
    EXPECT_EQ(hhlhash("abc"), 193450027u);
    EXPECT_EQ(hhlhash("abc"), hhlhash("ABC"));
    EXPECT_NE(hhlhash("abc"), hhlhash("abd"));
    EXPECT_EQ(Code2Hash(0, "abc"), 2088271611u);
    EXPECT_EQ(Code2Hash(0, "abc"), hhlhash("0abc"));
    // The set number is prefixed as the character '0' + set, so 10 becomes ':' (48 + 10 = 58).
    EXPECT_EQ(Code2Hash(10, "x"), hhlhash(":x"));
    // Bytes above 127 (GBK names) are taken as they are.
    EXPECT_EQ(hhlhash("\xb4\xf3"), (5381u * 33u + 0xb4u) * 33u + 0xf3u);
}
