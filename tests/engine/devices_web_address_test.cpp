/*
 * Runs one table of URLs through the two address predicates and then through a headless browser's
 * OpenURL, so the check and the browser must agree row by row. A refused row has to leave the
 * opened list empty and log one warning. UrlScheme gets its own inputs, as it reads a scheme even
 * from text that is no web address.
 */
#include "engine/devices/web_address.h"

#include <gtest/gtest.h>

#include "engine/headless/headless_browser.h"
#include "engine/log.h"

using namespace freerun::engine;

namespace {

struct AddressCase {
  const char* url;
  bool web;
  // True only in rows where web is true too: https counts in any letter case, but a bad address is
  // never secure.
  bool secure;
};

const AddressCase kAddresses[] = {
    {"http://example.com", true, false},
    {"https://example.com/page?x=1", true, true},
    {"HTTPS://Example.com", true, true},
    {"https://example.com:8443#top", true, true},
    {"", false, false},
    {"file:///etc/passwd", false, false},
    {"javascript:alert(1)", false, false},
    {"ftp://example.com/file", false, false},
    {"mailto:someone@example.com", false, false},
    {"example.com", false, false},
    {"https:example.com", false, false},
    {"https://", false, false},
    {"https:///path", false, false},
    {" https://example.com", false, false},
    {"https://example.com/a b", false, false},
    {"https://example.com/\n", false, false},
    {"httpx://example.com", false, false},
};

}  // namespace

TEST(DevicesWebAddress, OnlyAbsoluteHttpAndHttpsAddressesCount) {
  for (const AddressCase& c : kAddresses) {
    EXPECT_EQ(IsWebAddress(c.url), c.web) << '"' << c.url << '"';
    EXPECT_EQ(IsSecureWebAddress(c.url), c.secure) << '"' << c.url << '"';
  }
}

TEST(DevicesWebAddress, SchemeIsLowerCasedAndEmptyWithoutOne) {
  EXPECT_EQ(UrlScheme("HTTPS://x"), "https");
  EXPECT_EQ(UrlScheme("JavaScript:void(0)"), "javascript");
  EXPECT_EQ(UrlScheme("no scheme here"), "");
  // An empty name or one led by a digit is no scheme, even with a colon after it.
  EXPECT_EQ(UrlScheme(":x"), "");
  EXPECT_EQ(UrlScheme("1http://x"), "");
}

TEST(DevicesBrowser, OpensWebAddressesAndRefusesEverythingElseWithAWarning) {
  for (const AddressCase& c : kAddresses) {
    // Made anew for each row, so the exact counts below belong to one OpenURL call.
    LogCapture capture;
    HeadlessBrowser browser;
    EXPECT_EQ(browser.OpenURL(c.url), c.web) << '"' << c.url << '"';
    if (c.web) {
      EXPECT_EQ(browser.Opened(), std::vector<std::string>{c.url});
      EXPECT_EQ(capture.Warnings(), 0);
    } else {
      EXPECT_TRUE(browser.Opened().empty()) << '"' << c.url << '"';
      EXPECT_EQ(capture.Count(LogLevel::Warning, "Refused to open"), 1) << '"' << c.url << '"';
    }
  }
}
