/*
 * Turns the links file into a checked MenuLinks and passes the menu's outside requests on to the
 * platform. load reads the file and hands its text to parse, which returns a complete object or
 * throws LinksError through fail. The functions in menu_links are thin forwards; only the
 * reachability query keeps state, in a global.
 */
#include "game/menu/menu_links.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "game/services/my_pkg_manager.h"
#include "game/services/store_pages.h"
#include "platform/core/log.h"
#include "platform/input/clipboard.h"
#include "platform/services/reachability.h"

namespace {

[[noreturn]] void fail(std::string_view file, std::string_view entry, const std::string& fault) {
  throw LinksError(std::string(file) + ": entry \"" + std::string(entry) + "\": " + fault);
}

std::string address(const nlohmann::json& v, std::string_view file, std::string_view entry) {
  if (!v.is_string()) fail(file, entry, "must be a text address");
  std::string s = v.get<std::string>();
  // The prefix alone is 8 characters, so a size of 8 or less means nothing follows it.
  if (s.rfind("https://", 0) != 0 || s.size() <= 8) {
    fail(file, entry, "\"" + s + "\" is not an https:// address");
  }
  if (s.find_first_of(" \t\r\n") != std::string::npos) {
    fail(file, entry, "\"" + s + "\" contains white space");
  }
  return s;
}

std::string text(const nlohmann::json& v, std::string_view file, std::string_view entry) {
  if (!v.is_string()) fail(file, entry, "must be text");
  std::string s = v.get<std::string>();
  // Only zero length is refused here; text made of spaces passes.
  if (s.empty()) fail(file, entry, "must not be empty");
  return s;
}

std::function<bool()> gReachability;

}  // namespace

MenuLinks MenuLinks::parse(std::string_view json, std::string_view fileName) {
  nlohmann::json doc;
  try {
    // The third argument keeps exceptions on; they are caught below, so callers see only
    // LinksError for bad JSON.
    doc = nlohmann::json::parse(json, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {  // also a number past the double range
    fail(fileName, "(file)", std::string("not valid JSON: ") + e.what());
  }
  if (!doc.is_object()) fail(fileName, "(file)", "must be a JSON object");
  static const std::set<std::string> known = {"storePage",     "packageId", "publisherPage",
                                              "privacyPolicy", "shareText", "otherGames"};
  // Unknown keys are checked before missing ones, so a misspelt entry is reported under the name
  // found in the file.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (!known.count(it.key())) fail(fileName, it.key(), "unknown entry");
  }
  // After this loop every key exists, so the doc[...] lookups below cannot insert null entries.
  // The set is sorted: of several missing keys the alphabetically first is named.
  for (const auto& k : known) {
    if (!doc.contains(k)) fail(fileName, k, "missing");
  }
  MenuLinks links;
  links.storePage = address(doc["storePage"], fileName, "storePage");
  links.packageId = text(doc["packageId"], fileName, "packageId");
  // The identifier is appended to storePage, where these characters would break or change the
  // address.
  if (links.packageId.find_first_of(" /?#&") != std::string::npos) {
    fail(fileName, "packageId", "\"" + links.packageId + "\" is not a package identifier");
  }
  links.publisherPage = address(doc["publisherPage"], fileName, "publisherPage");
  links.privacyPolicy = address(doc["privacyPolicy"], fileName, "privacyPolicy");
  links.shareText = text(doc["shareText"], fileName, "shareText");
  const auto& games = doc["otherGames"];
  if (!games.is_array() || games.size() != links.otherGames.size()) {
    fail(fileName, "otherGames", "must be a list of exactly 4 addresses");
  }
  for (std::size_t i = 0; i < links.otherGames.size(); ++i) {
    // The index goes into the error name, so a bad third address is reported as otherGames[2].
    links.otherGames[i] = address(games[i], fileName, "otherGames[" + std::to_string(i) + "]");
  }
  return links;
}

MenuLinks MenuLinks::load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) fail(file.string(), "(file)", "cannot be opened");
  std::stringstream ss;
  ss << in.rdbuf();
  return parse(ss.str(), file.string());
}

namespace menu_links {

void open(const std::string& address) {
  store_pages::open(address);
}

bool networkReachable() {
  // An empty function means no replacement is set, which is why passing nullptr restores the
  // platform's query.
  if (gReachability) return gReachability();
  return platform::network::reachable();
}

void setReachabilityQuery(std::function<bool()> query) {
  gReachability = std::move(query);
}

bool copyToClipboard(const std::string& text) {
  return platform::setClipboardText(text);
}

}  // namespace menu_links
