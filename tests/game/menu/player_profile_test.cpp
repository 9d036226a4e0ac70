// The player-name widget: a stored name shows in the label; the profile button brings the field
// back; finishing with text stores it, an empty text changes nothing.
#include "game/menu/player_profile_script.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

// Follows a player name between the store, the input field and the label, where the tests expect
// either the field or the label to show, not both. make() wires the component on a hidden object
// and shows it last, so a name that should be found at the start has to be stored before the call.
// After that the tests act through Profileclick() and EnterNameDone() and read the results back.
class PlayerNameTest : public ::testing::Test {
 protected:
  StartupWorld w{1};
  PlayerProfileScript* profile = nullptr;
  platform::InputField* field = nullptr;
  platform::Text* label = nullptr;

  void make() {
    auto* o = w.hiddenObject("Profile");
    profile = o->addComponent<PlayerProfileScript>();
    field = platform::makeInputField(*w.root, "NameField", "Your name");
    label = platform::makeText(*w.root, "NameLabel", "");
    // The label starts hidden and the field shown, which is the state that must survive when no
    // name is stored.
    label->gameObject().setActive(false);
    profile->playerNameInput = field;
    profile->playerNameLabel = label;
    o->setActive(true);
    w.frame();
  }
};

TEST_F(PlayerNameTest, AStoredNameShowsInTheLabel) {
  w.store.setString("PlayerName", "Ayla");
  make();
  EXPECT_EQ(label->text, "Ayla");
  EXPECT_TRUE(label->gameObject().activeSelf());
  EXPECT_FALSE(field->gameObject().activeSelf());
}

TEST_F(PlayerNameTest, WithoutANameTheSceneStateStays) {
  make();
  EXPECT_TRUE(field->gameObject().activeSelf());
  EXPECT_FALSE(label->gameObject().activeSelf());
}

TEST_F(PlayerNameTest, TypingANameStoresIt) {
  make();
  field->setText("Marek");
  profile->EnterNameDone();
  EXPECT_EQ(w.store.getString("PlayerName"), "Marek");
  EXPECT_EQ(label->text, "Marek");
  EXPECT_TRUE(label->gameObject().activeSelf());
  EXPECT_FALSE(field->gameObject().activeSelf());
  profile->Profileclick();
  EXPECT_TRUE(field->gameObject().activeSelf());
  EXPECT_FALSE(label->gameObject().activeSelf());
}

TEST_F(PlayerNameTest, AnEmptyNameChangesNothing) {
  w.store.setString("PlayerName", "Ayla");
  make();
  profile->Profileclick();
  field->setText("");
  // Finishing empty is no way back to the label: the old name stays stored, but the field remains
  // open.
  profile->EnterNameDone();
  EXPECT_EQ(w.store.getString("PlayerName"), "Ayla");
  EXPECT_TRUE(field->gameObject().activeSelf());
  EXPECT_FALSE(label->gameObject().activeSelf());
}

}  // namespace
}  // namespace startup_test
