// The house ad: its description, and the lobby's fetch and cache against a local HTTPS server whose
// certificate is made for the test.

#include <gtest/gtest.h>

#include <fstream>

#include "../support/tls_test_server.h"
#include "engine/sdl/curl_http.h"
#include "engine/sdl/sdl_image_codec.h"
#include "foundation/cipher/file_utils.h"
#include "menu_test_support.h"
#include "ui/screens/house_ad.h"
#include "ui/screens/lobby_screen.h"

namespace freerun::ui {
namespace {

// Puts the banner under the platform's element, after an unrelated one the parser has to pass
// over. The attributes go in as they are, unescaped.
std::string Description(const std::string& platform, const std::string& attributes) {
  return "<Config><Other/><" + platform + "><Banner_Low " + attributes + "/></" + platform + "></Config>";
}

TEST(HouseAdConfig, ReadsTheBannerOfThisPlatform) {
  struct Case {
    const char* what;
    std::string text;
    bool parses;
    HouseAdConfig config;
  };
  // The line is drawn between absent and broken. Sound XML with no banner for this platform parses
  // to an empty description; a banner without its Hash, or text that is not XML, does not parse.
  const Case cases[] = {
      {"complete", Description("Android", R"(URL_Data="https://a/b.png" URL_Link="https://a/game" Hash="7" X="1")"),
       true, {"7", "https://a/b.png", "https://a/game"}},
      {"the other platform only", Description("iOS", R"(URL_Data="https://a/b.png" URL_Link="https://a" Hash="7")"),
       true, {}},
      {"no Config", "<Settings><Android/></Settings>", true, {}},
      {"no Banner_Low", "<Config><Android><Banner_High/></Android></Config>", true, {}},
      {"Banner_Low without Hash", Description("Android", R"(URL_Data="https://a/b.png" URL_Link="https://a")"), false,
       {}},
      {"not XML", "<Config><Android>", false, {}},
      {"empty", "", false, {}},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<HouseAdConfig> config = HouseAdConfig::Parse(c.text, error);
    // An assertion, because the description is read below; the parser's message is printed when
    // the outcome is a surprise.
    ASSERT_EQ(config.has_value(), c.parses) << c.what << ": " << error;
    if (!config) {
      // A refusal has to give a reason, since that text is what the log would show.
      EXPECT_FALSE(error.empty()) << c.what;
      continue;
    }
    EXPECT_EQ(config->Hash, c.config.Hash) << c.what;
    EXPECT_EQ(config->Url, c.config.Url) << c.what;
    EXPECT_EQ(config->Link, c.config.Link) << c.what;
  }
}

TEST(HouseAdConfig, TwoDescriptionsAreEqualWhenBothAreCompleteWithTheSameHash) {
  const HouseAdConfig a{"7", "https://a/1.png", "https://a"};
  EXPECT_TRUE(a.Equals(HouseAdConfig{"7", "https://other/2.png", "https://b"})) << "the addresses are not compared";
  // The Hash alone stands for the picture's version, so a changed address does not make a new
  // banner, but a changed Hash does.
  EXPECT_FALSE(a.Equals(HouseAdConfig{"8", "https://a/1.png", "https://a"}));
  EXPECT_FALSE(a.Equals(HouseAdConfig{"7", "", "https://a"})) << "an incomplete one";
  // Two empty descriptions are not equal, so having nothing cached can never pass for a match.
  EXPECT_FALSE(HouseAdConfig().Equals(HouseAdConfig()));
  // One missing part, here the link, is enough to count as empty.
  EXPECT_TRUE(HouseAdConfig({"7", "u", ""}).IsEmpty());
}

// --- The lobby's fetch --------------------------------------------------------------------------------------

using tls_testing::TlsTestServer;

// A picture of one colour, as a PNG file.
std::string Picture(int width, int height, std::uint8_t red, std::uint8_t green) {
  // Four bytes a pixel, alpha full. PNG loses nothing, so the exact red and green can be read back
  // from what the lobby shows.
  engine::PixelImage image{width, height, {}};
  for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {red, green, 40, 255});
  std::string error;
  const std::optional<std::vector<std::uint8_t>> png = engine::SdlImageCodec().EncodePng(image, error);
  // A string, because the test server and FileUtils take their contents as strings; it may hold
  // zero bytes.
  return std::string(png->begin(), png->end());
}

class HouseAdTest : public ui_testing::MenuTest {
 protected:
  static constexpr const char* kLink = "https://pages.example/new-game";

  // Gives the menu a real HTTP client and image codec. The host is chosen here, so a test that
  // changes noHost_ or host_ must rebuild the menu afterwards. noHost_ wins over host_, and an
  // empty host_ means the test's own server.
  void Configure(InterfaceContext& context) override {
    context.http = &http_;
    context.images = &codec_;
    context.addresses.houseAdHost = noHost_ ? "" : host_.empty() ? server_.Host() : host_;
  }

  std::string DescriptionOf(const std::string& hash, const std::string& url) const {
    return Description("Android", "URL_Data=\"" + url + "\" URL_Link=\"" + kLink + "\" Hash=\"" + hash + "\"");
  }
  // The description and its picture come from the same server, so its hit counts show which of the
  // two the lobby asked for.
  void Publish(const std::string& hash, const std::string& picture) {
    server_.Serve(HouseAdConfig::kPath, 200, DescriptionOf(hash, server_.Url("/banner.png")));
    server_.Serve("/banner.png", 200, picture);
  }
  // Puts files in place as an earlier run would have left them. A null picture writes the
  // description alone and leaves any picture file as it is.
  void Cache(const std::string& description, const std::string* picture) {
    FileUtils::WriteAllText(data_ / HouseAdConfig::kConfigFile, description, false);
    if (picture) FileUtils::WriteAllText(data_ / HouseAdConfig::kPictureFile, *picture, false);
  }
  std::string Cached(const char* file) const {
    std::error_code ec;
    // A marker no cached file contains, so a missing file and an empty one can be told apart. With
    // an error code, exists does not throw.
    if (!std::filesystem::exists(data_ / file, ec)) return "(none)";
    return FileUtils::ReadAllText(data_ / file, false);
  }

  // Shows the lobby for the first time and waits until its fetch has ended.
  LobbyScreenView& ShowLobby() {
    manager_->Show<LobbyScreen>(false, false);
    auto& lobby = *static_cast<LobbyScreenView*>(manager_->View<LobbyScreen, CommonPayloadData>());
    // PostShow comes a frame after a Show without a fade. A wait begun before that frame could
    // find no fetch in progress and end at once.
    Frame();
    // The transfer takes real time, so frames are run until it ends; giving up fails the test but
    // still returns the lobby.
    EXPECT_TRUE(FramesUntil([&] { return !lobby.FetchInProgress(); }));
    return lobby;
  }
  // The colour of the banner shown; none when no banner shows.
  std::optional<std::pair<int, int>> Banner(const LobbyScreenView& lobby) const {
    // The object being on is not enough: a banner counts only with a picture in it. The first
    // pixel speaks for the whole, as test pictures have one colour.
    if (!lobby.ADSImage->GetObject().ActiveSelf() || !lobby.ADSImage->Texture()) return std::nullopt;
    const engine::PixelImage& shown = *lobby.ADSImage->Texture();
    return std::pair{static_cast<int>(shown.rgba[0]), static_cast<int>(shown.rgba[1])};
  }

  TlsTestServer server_;
  // Must stay below server_: members are built in order of declaration, and this one asks the
  // server for its certificate file.
  engine::CurlHttp http_{engine::CurlHttpOptions{server_.CertificateFile()}};
  engine::SdlImageCodec codec_;
  // Set by a test before SetUp: another host than the server.
  std::string host_;
  // Set by a test before SetUp: no host at all (the default setting).
  bool noHost_ = false;
  const std::string red_ = Picture(60, 20, 250, 0);
  const std::string green_ = Picture(60, 20, 0, 250);
};

TEST_F(HouseAdTest, ANewDescriptionBringsItsPictureWhichIsShownAndCached) {
  Publish("7", red_);
  const LobbyScreenView& lobby = ShowLobby();
  EXPECT_EQ(Banner(lobby), (std::pair{250, 0}));
  EXPECT_EQ(server_.Hits("/banner.png"), 1);
  EXPECT_EQ(Cached(HouseAdConfig::kConfigFile), DescriptionOf("7", server_.Url("/banner.png")));
  std::string error;
  const std::string png = Cached(HouseAdConfig::kPictureFile);
  const auto cached = codec_.Decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()), 64, error);
  ASSERT_TRUE(cached) << error;
  // Compares decoded pixels, not file bytes, so the cache may store the picture in another
  // encoding than the one served.
  EXPECT_EQ(cached->rgba, lobby.ADSImage->Texture()->rgba);
  // The picture keeps its aspect (3 : 1) inside the banner's frame.
  const uikit::Rect area = lobby.ADSImage->PictureRect();
  // The picture is 60 x 20, so a ratio of 3 shows that it was fitted and not stretched.
  EXPECT_FLOAT_EQ(area.width / area.height, 3.0f);
  // A press opens the description's link.
  TapOn(*lobby.ADSButton);
  EXPECT_EQ(browser_.Opened(), std::vector<std::string>{kLink});
}

TEST_F(HouseAdTest, TheSameHashWithItsPictureCachedShowsTheCachedPictureWithoutDownloading) {
  Publish("7", red_);
  // The cached picture is green and the served one red, so the colour tells which was used. The
  // cached address differs from the published one, which must not matter while the Hash is the
  // same.
  Cache(DescriptionOf("7", "https://elsewhere.example/old.png"), &green_);
  const LobbyScreenView& lobby = ShowLobby();
  EXPECT_EQ(Banner(lobby), (std::pair{0, 250})) << "the cached picture";
  EXPECT_EQ(server_.Hits("/banner.png"), 0);
  EXPECT_EQ(lobby.AdsLink(), kLink);
  // The description on disk is still replaced by the new one, so the newest link and address are
  // kept even when the picture is not fetched.
  EXPECT_EQ(Cached(HouseAdConfig::kConfigFile), DescriptionOf("7", server_.Url("/banner.png")));
}

TEST_F(HouseAdTest, TheSameHashWithoutItsPictureDownloadsItAgain) {
  Publish("7", red_);
  // Only the description is cached. A matching Hash is not enough to skip the download when there
  // is no picture to show.
  Cache(DescriptionOf("7", server_.Url("/banner.png")), nullptr);
  const LobbyScreenView& lobby = ShowLobby();
  EXPECT_EQ(Banner(lobby), (std::pair{250, 0}));
  EXPECT_EQ(server_.Hits("/banner.png"), 1);
  EXPECT_NE(Cached(HouseAdConfig::kPictureFile), "(none)");
}

TEST_F(HouseAdTest, AChangedHashReplacesBothFiles) {
  Publish("8", red_);
  // The cached picture is there and readable, so only the change from 7 to 8 can cause the
  // download.
  Cache(DescriptionOf("7", server_.Url("/banner.png")), &green_);
  const LobbyScreenView& lobby = ShowLobby();
  EXPECT_EQ(Banner(lobby), (std::pair{250, 0}));
  EXPECT_EQ(server_.Hits("/banner.png"), 1);
  EXPECT_EQ(Cached(HouseAdConfig::kConfigFile), DescriptionOf("8", server_.Url("/banner.png")));
  EXPECT_NE(Cached(HouseAdConfig::kPictureFile), green_);
}

TEST_F(HouseAdTest, AWriteThatFailsHalfwayKeepsTheCachedFilesWhole) {
  Publish("8", red_);
  const std::string old = DescriptionOf("7", server_.Url("/banner.png"));
  Cache(old, &green_);
  // Set after Cache, which writes through the same FileUtils and would fail as well. The fault is
  // static state, so it is cleared before anything else runs.
  FileUtils::SetWriteFault(WriteStage::Write);
  const LobbyScreenView& lobby = ShowLobby();
  FileUtils::SetWriteFault(std::nullopt);
  EXPECT_EQ(Banner(lobby), (std::pair{250, 0})) << "shown all the same";
  // The old description and old picture stay together. A new Hash beside the old picture would
  // make the next run take the picture for current.
  EXPECT_EQ(Cached(HouseAdConfig::kConfigFile), old);
  EXPECT_EQ(Cached(HouseAdConfig::kPictureFile), green_);
}

// What fails before a description is read leaves everything as it was: no banner, no link, the cache intact.
TEST_F(HouseAdTest, AFailedDescriptionChangesNothing) {
  // A second server with a good description but a certificate the client was not given, so the
  // certificate alone can stop the fetch.
  TlsTestServer stranger;
  const std::string good = DescriptionOf("8", server_.Url("/banner.png"));
  stranger.Serve(HouseAdConfig::kPath, 200, good);
  int closedPort = 0;
  {
    // The server takes a port and gives it up at the end of the block, which leaves a number with
    // most likely no one listening.
    TlsTestServer gone;
    closedPort = gone.Port();
  }
  struct Case {
    const char* what;
    std::string host;  // empty: the server
    int status;
    std::string body;
    const char* logged;
  };
  // Each case spoils one thing. The padding of 64 * 1024 = 65536 dashes reaches the limit by
  // itself, so the text around it goes over. The plain http case names the real server's port, so
  // a request sent there would not simply meet a closed door.
  const Case cases[] = {
      {"not XML", "", 200, "<Config><Android>", "not well-formed XML"},
      {"a banner without its Hash", "", 200,
       Description("Android", "URL_Data=\"" + server_.Url("/banner.png") + "\" URL_Link=\"https://a\""),
       "Banner_Low has no Hash"},
      {"a description over 64 KiB", "", 200, good + "<!--" + std::string(64 * 1024, '-') + "-->", "exceeds 65536 bytes"},
      {"an HTTP error", "", 500, good, "HTTP 500"},
      {"the host down", "https://127.0.0.1:" + std::to_string(closedPort), 200, good, "failed"},
      {"a host without https", "http://127.0.0.1:" + std::to_string(server_.Port()), 200, good, "without https"},
      {"a certificate not trusted", stranger.Host(), 200, good, "failed"},
  };
  // The picture can be had throughout, so zero hits at the end of a case mean it was not asked
  // for.
  server_.Serve("/banner.png", 200, red_);
  const std::string cached = DescriptionOf("6", "https://elsewhere.example/old.png");
  for (const Case& c : cases) {
    server_.Serve(HouseAdConfig::kPath, c.status, c.body);
    // Written anew for every case, so each starts from the same cache and cannot lean on what the
    // one before left.
    Cache(cached, &green_);
    host_ = c.host;
    // Configure reads host_ only when the menu is built. The log is cleared after that, so the
    // message found comes from showing the lobby.
    Rebuild();
    log_.Clear();
    const LobbyScreenView& lobby = ShowLobby();
    EXPECT_TRUE(log_.Contains(c.logged)) << c.what;
    EXPECT_FALSE(Banner(lobby)) << c.what;
    EXPECT_TRUE(lobby.AdsLink().empty()) << c.what;
    EXPECT_EQ(Cached(HouseAdConfig::kConfigFile), cached) << c.what;
    EXPECT_EQ(Cached(HouseAdConfig::kPictureFile), green_) << c.what;
    EXPECT_EQ(server_.Hits("/banner.png"), 0) << c.what;
  }
  // The first four cases reach the server: bad XML, no Hash, too long, and HTTP 500. The counter
  // runs over all cases.
  EXPECT_EQ(server_.Hits(HouseAdConfig::kPath), 4) << "the three other hosts were never asked";
  // The handshake fails before any request is sent, so the stranger counts nothing.
  EXPECT_EQ(stranger.Hits(HouseAdConfig::kPath), 0);
}

TEST_F(HouseAdTest, WithoutAHostNoOneIsAskedAndTheCacheStays) {
  Publish("7", red_);
  const std::string cached = DescriptionOf("6", server_.Url("/banner.png"));
  Cache(cached, &green_);
  // The menu from SetUp was configured with the server, so it has to be rebuilt to have no host.
  // The server has a full banner ready, and the zero hits show that it is not used as a fallback.
  noHost_ = true;
  Rebuild();
  log_.Clear();
  const LobbyScreenView& lobby = ShowLobby();
  EXPECT_TRUE(log_.Contains("no host set"));
  EXPECT_FALSE(Banner(lobby));
  EXPECT_EQ(server_.Hits(HouseAdConfig::kPath) + server_.Hits("/banner.png"), 0);
  EXPECT_EQ(Cached(HouseAdConfig::kConfigFile), cached);
}

// A description that arrives is cached and its link kept; a picture that cannot be had shows nothing and is not
// cached.
TEST_F(HouseAdTest, APictureThatCannotBeHadShowsNothing) {
  // The right server and path, only without TLS, so the scheme alone decides.
  const std::string plainUrl = "http://127.0.0.1:" + std::to_string(server_.Port()) + "/banner.png";
  struct Case {
    const char* what;
    std::string description;
    std::string picture;
    const char* logged;
  };
  // The first picture is a real PNG with 2 MiB of zeros after it, so the size refuses it and not
  // the format. 2049 is one pixel past the limit. The iOS description parses to an empty one, so
  // its picture address is empty and is refused as no web address.
  const Case cases[] = {
      {"a picture over 2 MiB", DescriptionOf("9", server_.Url("/banner.png")),
       red_ + std::string(2 * 1024 * 1024, '\0'), "exceeds 2097152 bytes"},
      {"a picture over 2048 pixels a side", DescriptionOf("9", server_.Url("/banner.png")), Picture(2049, 2, 250, 0),
       "2049 x 2 pixels"},
      {"a picture that is no picture", DescriptionOf("9", server_.Url("/banner.png")), "<html>moved</html>",
       "not a PNG or JPEG"},
      {"a picture without https", DescriptionOf("9", plainUrl), red_, "without https"},
      {"a banner for the other platform only",
       Description("iOS", "URL_Data=\"" + server_.Url("/banner.png") + "\" URL_Link=\"https://a\" Hash=\"9\""), red_,
       "non-web address"},
  };
  for (const Case& c : cases) {
    // Removing a file that is not there is no error, so the first round passes too. Every
    // description carries Hash 9, so from the second round on the cached one matches, and the
    // missing picture is what calls for a download.
    std::filesystem::remove(data_ / HouseAdConfig::kPictureFile);
    server_.Serve(HouseAdConfig::kPath, 200, c.description);
    server_.Serve("/banner.png", 200, c.picture);
    Rebuild();
    log_.Clear();
    const LobbyScreenView& lobby = ShowLobby();
    EXPECT_TRUE(log_.Contains(c.logged)) << c.what;
    EXPECT_FALSE(Banner(lobby)) << c.what;
    // The description is cached before the picture is known to be good, so it stays even when the
    // picture is refused.
    EXPECT_EQ(Cached(HouseAdConfig::kConfigFile), c.description) << c.what;
    EXPECT_EQ(Cached(HouseAdConfig::kPictureFile), "(none)") << c.what;
  }
  // The count adds up over the cases: the first three pictures are requested and then refused, the
  // last two are refused before any request.
  EXPECT_EQ(server_.Hits("/banner.png"), 3) << "neither the plain address nor an empty one was asked";
}

}  // namespace
}  // namespace freerun::ui
