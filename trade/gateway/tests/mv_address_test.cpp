// Address choice: weighted lines, rotors, local lists, ports, the address
// override and the proxy fields of an attempt.
#include "trade/gateway/mv_line_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_link.h"
#include "trade/gateway/tests/link_fixture.h"

namespace zocomm {
namespace {

// Runs the address choice on a hand-made link record, with no thread or connection behind it. The
// tests compare neighbouring choices and not the first one, so they hold wherever a rotor starts.
class AddressChoice : public testref::LinkFixture {
 protected:
  void load(const testref::ConfFiles& files) {
    // A test may load several times; the reset drops the old link table before init_mvnet makes a
    // new one, and the new holder carries nothing over from earlier choices.
    mv2018_ctx_reset_for_testing();
    writeConf(files);
    init_mvnet(8, 6);
    slot = mv2018_new_mvthread();
    link(slot).client_no = 1;
    snprintf(link(slot).unit_id, sizeof link(slot).unit_id, "DIVEZ");
    holder = std::make_unique<mv2018_clt_thd_ctx_t>();
    holder->slot = slot;
  }
  // One attempt's choice; the address or "" when the choice failed.
  std::string choose(int* result = nullptr) {
    // The order matters: the switch to local settings comes before the lines are counted, and the
    // count must be in the holder before an address is chosen from it.
    mv2018_clt_local_switch(holder.get());
    holder->line_count = mv2018_clt_get_line_count(holder.get(), slot);
    int rc = mv2018_clt_get_remote_ip(holder.get());
    if (result) *result = rc;
    return rc == 0 ? holder->address : std::string();
  }
  std::vector<std::string> choices(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(choose());
    return out;
  }
  static std::string lines(const std::map<std::string, std::string>& weights) {
    std::string text;
    int ip = 1;
    for (const auto& [name, weight] : weights)
      text += "[" + name + "]\n" + weight + "CountOfIP=1\nIP.0=10.0.0." + std::to_string(ip++) + "\n";
    return text;
  }
  int slot = -1;
  std::unique_ptr<mv2018_clt_thd_ctx_t> holder;
};

// L3 is configured but must not appear: without weights the choice moves between the first two
// lines only, and no address comes twice in a row.
TEST_F(AddressChoice, LinesWithoutWeightsAlternateBetweenTheFirstTwo) {
  load({{"mv2018_init.ini", "[Client.0]\nUnitID=DIVEZ\nLine.0=L1\nLine.1=L2\nLine.2=L3\n"},
        {"mv2018_line.ini", lines({{"L1", ""}, {"L2", ""}, {"L3", ""}})}});
  std::vector<std::string> got = choices(12);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(got[i] == "10.0.0.1" || got[i] == "10.0.0.2") << got[i];
    if (i > 0) {
      EXPECT_NE(got[i], got[i - 1]);
    }
  }
}

// A choice by weight would take L1 about once in 5001 attempts. Strict alternation over ten
// attempts shows that weights play no part with two lines.
TEST_F(AddressChoice, TwoLinesAlternateWhateverTheirWeights) {
  load({{"mv2018_init.ini", "[Client.0]\nUnitID=DIVEZ\nLine.0=L1\nLine.1=L2\n"},
        {"mv2018_line.ini", lines({{"L1", "MaxClient=1\n"}, {"L2", "MaxClient=5000\n"}})}});
  std::vector<std::string> got = choices(10);
  for (size_t i = 1; i < got.size(); ++i) EXPECT_NE(got[i], got[i - 1]) << i;
  EXPECT_EQ(std::set<std::string>(got.begin(), got.end()).size(), 2u);
}

TEST_F(AddressChoice, UnitLinesServeWhenTheSectionHasNone) {
  load({{"mv2018_init.ini", "[Client.0]\nUnitID=DIVEZ\n"},
        {"mv2018_unit.ini", "[DIVEZ]\nLine.0=L2\n"},
        {"mv2018_line.ini", lines({{"L1", ""}, {"L2", ""}})}});
  EXPECT_EQ(choose(), "10.0.0.2");
  // Zero records that the lines came from the unit file and not from the client section.
  EXPECT_EQ(holder->own_lines, 0);
}

// IP.3 exists but lies beyond CountOfIP=3, so it is never used. The last digit must step by one
// and wrap, 0, 1, 2, 0, from whichever address comes first.
TEST_F(AddressChoice, AddressesOfALineTakeTurnsUpToCountOfIp) {
  load({{"mv2018_init.ini", "[Client.0]\nUnitID=DIVEZ\nLine.0=L1\n"},
        {"mv2018_line.ini",
         "[L1]\nCountOfIP=3\nIP.0=10.0.0.0\nIP.1=10.0.0.1\nIP.2=10.0.0.2\nIP.3=10.0.0.3\n"}});
  std::vector<std::string> got = choices(9);
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_NE(got[i], "10.0.0.3");
    if (i) {
      // The last character serves as the index, which works while the addresses end in a single
      // digit.
      int before = got[i - 1].back() - '0', now = got[i].back() - '0';
      EXPECT_EQ(now, (before + 1) % 3) << i;
    }
  }
}

// With UseLocalIP on, addresses in the unit's local section take the place of the line's address
// 10.0.0.1. Both "yes" and "Y" switch it on.
TEST_F(AddressChoice, LocalAddressesAlternateAndLocalLinesFollow) {
  load({{"mv2018_init.ini", "[Client.0]\nUnitID=DIVEZ\nLine.0=L1\n"},
        {"mv2018_line.ini", lines({{"L1", ""}, {"L2", ""}})},
        {"mv_local.ini", "[DIVEZ]\nUseLocalIP=yes\nIP.0=10.9.0.1\nIP.1=10.9.0.2\n"}});
  std::vector<std::string> got = choices(6);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(got[i] == "10.9.0.1" || got[i] == "10.9.0.2") << got[i];
    if (i > 0) {
      EXPECT_NE(got[i], got[i - 1]);
    }
  }
  // Without local addresses the local lines are used.
  load({{"mv2018_init.ini", "[Client.0]\nUnitID=DIVEZ\nLine.0=L1\n"},
        {"mv2018_line.ini", lines({{"L1", ""}, {"L2", ""}})},
        {"mv_local.ini", "[DIVEZ]\nUseLocalIP=Y\nLine.0=L2\n"}});
  EXPECT_EQ(choose(), "10.0.0.2");
}

// A CountOfIP that is missing, zero or no number gives -1153; a line that counts but yields no
// usable address or weight gives -1. The overlong address has 26 characters before its port, 10 +
// 1 + 11 + 1 + 3, against a limit of 24.
TEST_F(AddressChoice, UnusableLinesAndAddressesCountAsMissing) {
  struct Case {
    const char* name;
    const char* lineText;
    int expected;
  } cases[] = {
      {"no CountOfIP", "[L1]\nIP.0=10.0.0.1\n", -1153},
      {"CountOfIP 0", "[L1]\nCountOfIP=0\nIP.0=10.0.0.1\n", -1153},
      {"CountOfIP no number", "[L1]\nCountOfIP=three\nIP.0=10.0.0.1\n", -1153},
      {"zero weight total", "[L1]\nMaxClient=0\nCountOfIP=1\nIP.0=10.0.0.1\n", -1},
      {"IP part over 24 characters", "[L1]\nCountOfIP=1\nIP.0=1000000000.10000000000.100:80\n", -1},
      {"empty address", "[L1]\nCountOfIP=2\nIP.0=\nIP.1=\n", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load({{"mv2018_init.ini", "[Client.0]\nUnitID=DIVEZ\nLine.0=L1\n"},
          {"mv2018_line.ini", c.lineText}});
    holder->address.clear();
    int rc = 0;
    EXPECT_EQ(choose(&rc), "");
    EXPECT_EQ(rc, c.expected);
    // A failed choice must not leave a half-made address in the holder.
    EXPECT_EQ(holder->address, "");
  }
}

// The weights become running totals, and the search returns the first index whose total is greater
// than the value. For 3, 0, 5, 2 the totals are 3, 3, 8, 10: value 2 gives index 0, while 3 skips
// the zero weight at index 1 and gives 2. Values 0 to 9 are thus shared out as 3, 0, 5 and 2; a
// value below 0 or from 10 up gives -1.
TEST_F(AddressChoice, WeightTablesAndTheirSearch) {
  const int in[4] = {3, 0, 5, 2};
  int out[4];
  mv2018_change_array(in, 4, out);
  EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{3, 3, 8, 10}));
  struct {
    int value, index;
  } cases[] = {{-1, -1}, {0, 0}, {2, 0}, {3, 2}, {7, 2}, {8, 3}, {9, 3}, {10, -1}};
  for (auto c : cases) EXPECT_EQ(mv2018_find_index_array(out, 4, c.value), c.index) << c.value;
}

// Goes one step further than the choice: the connection's first step runs as a whole, and the
// tests look at the address, port and proxy fields it leaves behind.
class Preparation : public testref::LinkFixture {
 protected:
  // Prepares one attempt of a link whose line has the address `ip`.
  int prepare(const std::string& ip, const std::string& local = "[Main]\nUseProxy=No\n",
              const std::string& svr = "") {
    writeConf({{"mv2018_init.ini", "[Client.0]\nUnitID=DIVEZ\nSvrName=TRADE\nLine.0=L1\n"},
               {"mv2018_line.ini", "[L1]\nCountOfIP=1\nIP.0=" + ip + "\n"},
               {"mv2018_svr.ini", svr},
               {"mv_local.ini", local}});
    // The table is made only if there is none, so a caller that wants fresh records must reset the
    // context before it prepares again.
    if (!p_mv2018_ctx->net.records) init_mvnet(8, 6);
    int slot = mv2018_new_mvthread();
    link(slot).client_no = 1;
    snprintf(link(slot).unit_id, sizeof link(slot).unit_id, "DIVEZ");
    ctx = std::make_unique<mv2018_clt_thd_ctx_t>();
    ctx->slot = slot;
    return mv2018_clt_connect_0(ctx.get());
  }
  std::unique_ptr<mv2018_clt_thd_ctx_t> ctx;
};

// The port in the address wins over ListenPort of the section that SvrName names, and 1888 serves
// when neither gives one. Numbers above 65535 are not used: 99999 in the section and 70000 in the
// address both end at 1888.
TEST_F(Preparation, PortsComeFromTheAddressTheServerSectionOrTheDefault) {
  struct Case {
    const char* address;
    const char* svr;
    const char* ip;
    int port;
  } cases[] = {
      {"10.0.0.5", "", "10.0.0.5", 1888},
      {"10.0.0.5", "[TRADE]\nListenPort=7100\n", "10.0.0.5", 7100},
      {"10.0.0.5", "[TRADE]\nListenPort=99999\n", "10.0.0.5", 1888},
      {"10.0.0.5:7000", "[TRADE]\nListenPort=7100\n", "10.0.0.5", 7000},
      {"10.0.0.5:70000", "", "10.0.0.5", 1888},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.address) + " " + c.svr);
    mv2018_ctx_reset_for_testing();
    ASSERT_EQ(prepare(c.address, "[Main]\nUseProxy=No\n", c.svr), 0);
    EXPECT_STREQ(link(ctx->slot).remote_ip, c.ip);
    EXPECT_EQ(ctx->remote_port, c.port);
    // Without a proxy the place to connect to is the gateway itself, so the target fields repeat
    // the remote ones.
    EXPECT_EQ(ctx->target, c.ip);
    EXPECT_EQ(ctx->target_port, c.port);
  }
}

// Three failures keep separate codes: no line to choose from gives -903, no attempt object -864,
// and a slot outside the table -866.
TEST_F(Preparation, NoAddressIsReported) {
  writeConf({{"mv2018_init.ini", "[Client.0]\nUnitID=DIVEZ\n"}});
  init_mvnet(8, 6);
  mv2018_clt_thd_ctx_t c;
  c.slot = mv2018_new_mvthread();
  link(c.slot).client_no = 1;
  EXPECT_EQ(mv2018_clt_connect_0(&c), -903);
  EXPECT_EQ(mv2018_clt_connect_0(nullptr), -864);
  c.slot = -2;
  EXPECT_EQ(mv2018_clt_connect_0(&c), -866);
}

// The setting replaces both address and port, so 7000 gives way to 6123. A host name instead of a
// numeric address is not accepted: the configured address stays and one line is logged.
TEST_F(Preparation, GatewayAddressSettingReplacesTheChosenAddress) {
  gatewaySettings().gatewayAddress = "127.0.0.1:6123";
  ASSERT_EQ(prepare("10.0.0.5:7000"), 0);
  EXPECT_STREQ(link(ctx->slot).remote_ip, "127.0.0.1");
  EXPECT_EQ(ctx->remote_port, 6123);
  mv2018_ctx_reset_for_testing();
  gatewaySettings().gatewayAddress = "gateway.example:6123";
  ASSERT_EQ(prepare("10.0.0.5:7000"), 0);
  EXPECT_STREQ(link(ctx->slot).remote_ip, "10.0.0.5");
  EXPECT_EQ(logCount("ORVEX_GATEWAY_ADDR is no host:port, ignored"), 1);
}

TEST_F(Preparation, ProxyFieldsBypassAndDefaults) {
  const std::string proxy =
      "[Main]\nUseProxy=Yes\nProxy.0=127.0.0.9\nProxy.0.Type=SOCKS5\nProxy.0.User=u\n"
      "Proxy.0.PassWd=p\n";
  struct Case {
    const char* name;
    std::string local;
    bool direct;
    int port;
  } cases[] = {
      {"proxy, port missing", proxy, false, 1080},
      {"proxy with port", proxy + "Proxy.0.Port=3128\n", false, 3128},
      {"bypassed prefix", proxy + "ProxyBypass.0=127.0.\n", true, 7000},
      {"whole address bypassed", proxy + "ProxyBypass.0=127.0.0.1:7000\n", true, 7000},
      {"gap at index 0", proxy + "ProxyBypass.0=\nProxyBypass.1=127.0.\n", false, 1080},
      {"other prefix", proxy + "ProxyBypass.0=10.\n", false, 1080},
      {"no proxy configured", "[Main]\nUseProxy=Yes\n", true, 7000},
      {"proxy off", "[Main]\nUseProxy=no\nProxy.0=127.0.0.9\n", true, 7000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mv2018_ctx_reset_for_testing();
    ASSERT_EQ(prepare("127.0.0.1:7000", c.local), 0);
    EXPECT_EQ(ctx->use_proxy, c.direct ? 0 : 1);
    EXPECT_EQ(ctx->target, c.direct ? "127.0.0.1" : "127.0.0.9");
    EXPECT_EQ(ctx->target_port, c.port);
    // The gateway's own port stays in remote_port even when the target is the proxy, since the
    // proxy still has to be told where to connect.
    EXPECT_EQ(ctx->remote_port, 7000);
  }
}

}  // namespace
}  // namespace zocomm
