// platform/web/web_server_test.cpp
#include "platform/web/web_server.h"

#include <httplib.h>
#include <gtest/gtest.h>

namespace orvo::web {
namespace {

class WebServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Handle("GET", "/", [](const WebRequest&) { return WebResponse::Text(200, "raiz"); });
    server.Handle("GET", "/pasta/", [](const WebRequest& r) { return WebResponse::Text(200, "pasta " + r.path); });
    server.Handle("POST", "/eco", [](const WebRequest& r) {
      std::string out;
      for (const auto& v : r.Fields("v")) out += v + ";";
      return WebResponse::Text(200, out + r.Cookie("b"));
    });
    server.Handle("GET", "/falha", [](const WebRequest&) -> WebResponse { throw std::runtime_error("quebrou"); });
    port = server.Start(0);
  }
  WebServer server;
  int port = 0;
};

TEST_F(WebServerTest, ServesTheRoutesOnTheLoopbackAddress) {
  EXPECT_GT(port, 0);
  EXPECT_EQ(server.Address(), "http://127.0.0.1:" + std::to_string(port) + "/");
  httplib::Client cli("127.0.0.1", port);
  struct {
    const char* path;
    int status;
    const char* body;
  } casos[] = {{"/", 200, "raiz"}, {"/pasta/a/b", 200, "pasta /pasta/a/b"}, {"/falha", 500, "quebrou"}};
  for (const auto& c : casos) {
    auto res = cli.Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path;
    if (c.body) {
      EXPECT_EQ(res->body, c.body) << c.path;
    }
    EXPECT_EQ(res->get_header_value("X-Frame-Options"), "SAMEORIGIN") << c.path;
  }
  auto sem_rota = cli.Post("/nada", "", "text/plain");
  ASSERT_TRUE(sem_rota);
  EXPECT_EQ(sem_rota->status, 404);
  httplib::Headers cookie = {{"Cookie", "a=1; b=dois"}};
  auto res = cli.Post("/eco", cookie, "v=1&v=%C3%A7", "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "1;ç;dois");
}

// Another address of the machine is not served, and a page that reaches the port through a
// name of its own (another Host) is refused.
TEST_F(WebServerTest, RefusesOtherAddressesAndHosts) {
  httplib::Client outro("127.0.0.2", port);
  outro.set_connection_timeout(1);
  EXPECT_FALSE(outro.Get("/"));
  httplib::Client cli("127.0.0.1", port);
  for (const char* host : {"example.com", "evil.example:80", "127.0.0.1:1"}) {
    auto res = cli.Get("/", {{"Host", host}});
    ASSERT_TRUE(res) << host;
    EXPECT_EQ(res->status, 403) << host;
  }
  auto res = cli.Get("/", {{"Host", "localhost:" + std::to_string(port)}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST_F(WebServerTest, StopsAndStartsAgain) {
  server.Stop();
  httplib::Client cli("127.0.0.1", port);
  cli.set_connection_timeout(1);
  EXPECT_FALSE(cli.Get("/"));
  const int nova = server.Start(0);
  httplib::Client cli2("127.0.0.1", nova);
  auto res = cli2.Get("/");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "raiz");
}

TEST(WebText, EscapesJsonAndUrl) {
  EXPECT_EQ(JsonString("a\"b\\c\n</script>\x01"), "\"a\\\"b\\\\c\\n\\u003c/script>\\u0001\"");
  EXPECT_EQ(EscapeUrl("/a b/ç&x"), "/a%20b/%C3%A7%26x");
}

}  // namespace
}  // namespace orvo::web
