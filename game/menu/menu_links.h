#pragma once
// The addresses the menu's link buttons open: the game's store page, the publisher's page, the
// other games of the cross-promotion buttons and the privacy page, read from assets/links.json,
// plus the way out to the desktop's opener and clipboard.
//
// links.json is an object (// comments allowed) with the string entries "storePage" (the store's
// product-page address, the package identifier is appended), "packageId", "publisherPage",
// "privacyPolicy", "shareText" and the array "otherGames" of exactly four addresses. Every entry
// is required; an address must start with "https://". A missing or unknown entry, a wrong type
// or a bad address throws LinksError naming the file, the entry and the fault.

#include <array>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

class LinksError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct MenuLinks {
  static constexpr const char* kFileName = "links.json";
  std::string storePage;
  std::string packageId;
  std::string publisherPage;
  std::string privacyPolicy;
  std::string shareText;
  std::array<std::string, 4> otherGames;

  // The game's own page: storePage followed by packageId.
  std::string ownPage() const { return storePage + packageId; }

  static MenuLinks parse(std::string_view json, std::string_view fileName);
  static MenuLinks load(const std::filesystem::path& file);
};

namespace menu_links {

// Opens an address through the store-page opener the app publishes (the desktop's opener,
// started without a shell); store_pages also records it. Empty addresses are ignored.
void open(const std::string& address);

// Whether the network can be reached: the advert service's view when it runs, otherwise true
// (a desktop is taken as online). Tests may replace the query; nullptr restores it.
bool networkReachable();
void setReachabilityQuery(std::function<bool()> query);

// Puts text on the system clipboard when a video subsystem is up; false otherwise.
bool copyToClipboard(const std::string& text);

}  // namespace menu_links
