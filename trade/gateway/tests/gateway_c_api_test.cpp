// The library's C boundary: the designed names are exported, the rest stays
// hidden, and calls through the exports reach the same code.
#include "trade/gateway/mv_crypto_types.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QTemporaryFile>
#include <QString>

#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

// Each test opens its own handle on the built library and closes it afterwards, so the calls go
// through the dynamic symbol table and not through code linked into the test program.
class ZocommLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    QByteArray dir = qgetenv("ORVEX_APPDIR");
    // A failed assertion in SetUp skips the test body but still runs TearDown, which is why
    // TearDown checks the handle for null.
    ASSERT_FALSE(dir.isEmpty());
    std::string path = dir.toStdString() + "/libzocomm.so";
    // RTLD_NOW makes an unresolved symbol fail the load here rather than in the middle of a test.
    // RTLD_LOCAL keeps the library's names out of the global scope, so they are reached through
    // the handle.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
  }
  void TearDown() override {
    if (handle_) dlclose(handle_);
  }
  void* symbol(const char* name) { return dlsym(handle_, name); }

  void* handle_ = nullptr;
};

// The lookups use plain names, so a function that lost its C linkage would be missing just like
// one that is not exported. EXPECT instead of ASSERT lets one run report each missing name.
TEST_F(ZocommLibrary, ExportsTheDesignedNamesOnly) {
  for (const char* name :
       {"mv2018_sm3", "mv2018_sm3_hmac", "mv2018_str2hex", "mv2018_sm4_cbc", "sm4_crypt_ecb",
        "MV2018_RC4", "mv2018_sm4", "mv2018_sm4_m2f", "mv2018_free_ppuc_output", "MV_mvconf",
        "MV_reload_allconf", "MV_R_Info", "MV_W_Info", "DES", "Des", "des", "undes",
        "encryptchar", "decryptchar", "MAC", "HostDes", "DSP_2_HEX", "setkeystar", "_ip",
        "MV_init_run", "MV_init", "MV_zo_login", "MV_rts_login", "MV_send_request",
        "MV_recv_answer", "MV_recv_ans", "MV_free_ans", "MV_set_async_ans_cb",
        "MV_have_link_check", "MV_disconnect_all_connect", "MV_connect_all_connect",
        "MV_get_remote_ip", "MV_clean", "MV_clean_resource", "MV_sm3_buf", "MV_sm3_file",
        "MV_sm4_encrypt_buf", "MV_sm4_decrypt_buf", "mv2018_get_smx_ca_pax",
        "mv2018_recv_answer_ex"})
    EXPECT_NE(symbol(name), nullptr) << name;
  for (const char* name : {"mv2018_mk_tlv", "mv2018_mvlist_append_data", "write_log",
                           "mv2018_rand", "GetLine", "mv2018_send_request_ex",
                           "mv2018_clt_save_ans_to_list", "work_recv_packet_thread",
                           "load_all_conf_file", "mv2018_recv_answer_msg", "p_mv2018_ctx"})
    EXPECT_EQ(symbol(name), nullptr) << name;
}

// `openssl dgst -sm3` over the bytes of `data`, as its hex text.
std::string openSslSm3(const QByteArray& data) {
  QProcess tool;
  // With -r the tool prints the digest first and the file name after it, so the first 64
  // characters are the hex text of the 32 digest bytes.
  tool.start("openssl", {"dgst", "-sm3", "-r"});
  // Without the tool this text comes back in place of a digest, and the caller's comparison fails
  // with a readable reason.
  if (!tool.waitForStarted(5000)) return "no openssl";
  tool.write(data);
  // The tool reads to the end of its input; without closing the channel it would go on waiting and
  // give no digest.
  tool.closeWriteChannel();
  tool.waitForFinished(5000);
  return tool.readAllStandardOutput().left(64).toStdString();
}

TEST_F(ZocommLibrary, DigestAndCipherHelpersCheckTheirRoom) {
  using Sm3Buf = int (*)(char*, int, char*, int);
  using Sm3File = int (*)(char*, char*, int);
  using Sm4 = int (*)(char*, int, char*, int, char*, int);
  using Pax = char* (*)();
  // dlsym gives untyped pointers, so the compiler cannot check these casts; a changed export
  // signature must be changed in the aliases above as well.
  auto sm3buf = reinterpret_cast<Sm3Buf>(symbol("MV_sm3_buf"));
  auto sm3file = reinterpret_cast<Sm3File>(symbol("MV_sm3_file"));
  auto encrypt = reinterpret_cast<Sm4>(symbol("MV_sm4_encrypt_buf"));
  auto decrypt = reinterpret_cast<Sm4>(symbol("MV_sm4_decrypt_buf"));
  auto pax = reinterpret_cast<Pax>(symbol("mv2018_get_smx_ca_pax"));
  ASSERT_TRUE(sm3buf && sm3file && encrypt && decrypt && pax);

  char data[] = "trade password 123";
  char out[200];
  // The digest text needs 65 bytes with its terminator, yet the call demands 88: 87 is refused and
  // 88 accepted.
  EXPECT_EQ(sm3buf(data, 18, out, 87), -1);
  char empty[] = "";
  // Empty input is refused even with enough room.
  EXPECT_EQ(sm3buf(empty, 0, out, 88), -1);
  ASSERT_EQ(sm3buf(data, 18, out, 88), 0);
  EXPECT_EQ(std::string(out), openSslSm3(QByteArray(data, 18)));
  EXPECT_EQ(strlen(out), 64u);

  QTemporaryFile file;
  ASSERT_TRUE(file.open());
  file.write("file content\n");
  // The library opens the file by its name, so the bytes must have left the buffer of this
  // QTemporaryFile first.
  file.flush();
  QByteArray path = file.fileName().toLocal8Bit();
  ASSERT_EQ(sm3file(path.data(), out, 88), 0);
  EXPECT_EQ(std::string(out), openSslSm3("file content\n"));
  char missing[] = "/nonexistent/file";
  EXPECT_EQ(sm3file(missing, out, 88), -1);
  EXPECT_EQ(sm3file(path.data(), out, 87), -1);

  char plain[] = "0123456789abcdef";
  char key[] = "key-text";
  // For 16 bytes of input the required room is 120, far more than the 32 hex digits and terminator
  // that are written.
  EXPECT_EQ(encrypt(plain, 16, key, 8, out, 119), -1);
  // The filler is neither zero nor a hex digit, so a missing terminator shows up in the length and
  // in the digit check below.
  memset(out, 'Z', sizeof out);
  ASSERT_EQ(encrypt(plain, 16, key, 8, out, 120), 0);
  EXPECT_EQ(strlen(out), 32u);
  EXPECT_EQ(std::string(out).find_first_not_of("0123456789abcdef"), std::string::npos);
  char back[40];
  // Room is measured against the hex text and not the plain text: 32 characters need 32 bytes,
  // although only 16 and a terminator come back.
  EXPECT_EQ(decrypt(out, 32, key, 8, back, 31), -1);
  ASSERT_EQ(decrypt(out, 32, key, 8, back, 32), 0);
  EXPECT_STREQ(back, plain);
  // The room of 40 matches the claimed 40 characters, so the refusal comes from the terminator
  // found after 32.
  EXPECT_EQ(decrypt(out, 40, key, 8, back, sizeof back), -1) << "the text is shorter than said";

  std::string x = pax();
  EXPECT_EQ(x.size(), 64u);
  EXPECT_EQ(x.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST_F(ZocommLibrary, CallsReachTheImplementation) {
  using Sm3 = void (*)(const unsigned char*, int, unsigned char*);
  using Hex = int (*)(const unsigned char*, int, char*, int);
  auto sm3 = reinterpret_cast<Sm3>(symbol("mv2018_sm3"));
  auto hex = reinterpret_cast<Hex>(symbol("mv2018_str2hex"));
  ASSERT_TRUE(sm3 && hex);
  unsigned char digest[32];
  sm3(reinterpret_cast<const unsigned char*>("abc"), 3, digest);
  char text[65];
  ASSERT_EQ(hex(digest, 32, text, sizeof text), 0);
  // This is the well-known SM3 digest of "abc", so the check needs no outside tool.
  EXPECT_STREQ(text, "66c7f0f462eeedd9d1f2d46bdc10e4e24167c4875cf2f7a2297da02b8f4ba8e0");

  using Crypt = int (*)(char*, int, const char*);
  auto encrypt = reinterpret_cast<Crypt>(symbol("encryptchar"));
  auto decrypt = reinterpret_cast<Crypt>(symbol("decryptchar"));
  ASSERT_TRUE(encrypt && decrypt);
  char buffer[64] = "password";
  // The cipher text replaces the input in the same buffer and doubles its length, 8 to 16, so the
  // caller's array must have room beyond the text.
  EXPECT_EQ(encrypt(buffer, 8, "12345678"), 16);
  EXPECT_EQ(decrypt(buffer, 16, "12345678"), 8);
  EXPECT_STREQ(buffer, "password");
}

}  // namespace
