/*
 * Drives the ammunition page of the armoury and the win screen's ammunition offer through
 * simulated clicks, adverts and stepped time. Tests first write the stored state (how many types
 * have been presented, which are owned, which key is in use), then open a panel or select a row,
 * and finally read back the buttons, marks, icons, model and scroll target. The stored presented
 * count links the two screens: a due win raises it by one, and the armoury then lets the player
 * have that type for a video. State has to be written before the panel opens or a row is selected,
 * since that is when it is shown.
 */
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/data/AnalyseTools.h"
#include "game/data/BulletTemplate.h"
#include "game/screens/ScreenUtils.h"
#include "game/screens/ArmouryTest.h"
#include "game/screens/BulletItem.h"
#include "game/screens/BulletList.h"
#include "game/screens/BulletPanel.h"
#include "game/screens/BulletShop.h"
#include "game/screens/BulletUnlockPanel.h"
#include "game/screens/ItemPanel.h"
#include "game/screens/WinPanel.h"

using namespace game;

namespace {

// The armoury's ammunition page and the win screen's ammunition offer, with their templates and the
// showcase models built. A fresh profile owns and uses "bullet_0"; nothing has been presented yet.
class AmmunitionTest : public screens_test::ArmouryTest {
protected:
    void SetUp() override {
        ArmouryTest::SetUp();
        {
            // The templates are built in a world of their own that ends with this scope; the
            // fixture's world is then made current again, so the tests' panels open there.
            engine::World builderWorld;
            content::BuildContext ctx(builderWorld, dir.path() / "Resources", SourceRoot() / "content");
            content::BuilderRegistry::RunAll(ctx, {"UiAmmunition", "KitSprites"});
            EXPECT_TRUE(ctx.errors().empty());
        }
        world.MakeCurrent();
    }

    static BulletTemplate::RowPtr Row(const std::string& key) { return BulletTemplate::Tem(key); }
    // The count is also the index of the next type to present: with 3 stored, indices 0 to 2 have
    // been presented and index 3 has not.
    static void Present(int count) { Archives::SetArchiveCount(ArchivesType::Bullet, BulletShop::kLevelKey, count, "test"); }
    static void Own(const std::string& key) { Archives::AddArchive(ArchivesType::Bullet, key, "test"); }
    // Writes the in-use key as stored (the archive itself only puts owned keys in use).
    static void SetInUse(const std::string& key) { GamePlayerPrefs::SetString(Archives::UseKey(ArchivesType::Bullet), key); }

    // Opens the armoury and turns to the ammunition tab; the page's first selection and its scroll
    // have happened on return.
    BulletPanel* OpenAmmunition(const BulletTemplate::RowPtr& preset = nullptr) {
        engine::GameObject* go = ScreenUtils::OpenPlain(ItemPanel::kTemplate, UIManager::Canvas(), false);
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        Run(0.5);
        auto* armoury = go->GetComponent<ItemPanel>();
        EXPECT_NE(armoury->sBulletPanel, nullptr);
        if (!armoury->sBulletPanel) return nullptr;
        // The preset has to be in place before the tab is clicked, because the page makes its
        // first selection on opening and would otherwise choose a row itself.
        if (preset) armoury->sBulletPanel->Select_Temp = preset;
        EXPECT_TRUE(Click("toggle_Bullet"));
        Run(1.5);
        return armoury->sBulletPanel.Get();
    }
    // The page cell showing page `data`, or null.
    static BulletList* PageOf(BulletPanel* panel, int data) {
        // Cells are looked up by the page number they show at the moment, so the result holds only
        // for the current scroll state.
        for (const auto& [cell, page] : panel->mDic_BulletList)
            if (panel->ScrollRect_Bullet->DataOfCell(cell) == data) return page.Get();
        return nullptr;
    }
    // The slot of `key` on the page cells, or null.
    static BulletItem* SlotOf(BulletPanel* panel, const std::string& key) {
        for (const auto& [cell, page] : panel->mDic_BulletList)
            for (const auto& slot : page->lis_Item)
                if (slot && slot->temp_Bullet && slot->temp_Bullet->key == key) return slot.Get();
        return nullptr;
    }
    // Clicks a slot like a finger (the page of the slot must be in view).
    bool ClickSlot(BulletItem* slot) {
        if (!slot) return false;
        // The result says only that the click was queued on the object. A slot that ignores clicks
        // still returns true, so callers check the selection afterwards.
        const bool queued = world.Service<engine::Input>().Scripted().Click(*slot->gameObject());
        Steps(3, kStep);
        return queued;
    }
    static std::string Selected(BulletPanel* panel) { return panel->Select_Temp ? panel->Select_Temp->key : "<none>"; }
    std::vector<std::string> Buttons() {
        std::vector<std::string> shown;
        // Names are gathered in this fixed order, so expected lists must follow it; an empty list
        // means that none of the four is found.
        for (const char* name : {"btn_ok", "btn_useing", "btn_ads", "go_SignInTips"})
            if (Named(name)) shown.push_back(name);
        return shown;
    }
    static std::string IconOf(BulletItem* slot) {
        auto sprite = slot && slot->sp_icon ? slot->sp_icon->GetSprite() : nullptr;
        return sprite ? sprite->name : "<none>";
    }
    static bool On(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    // The model under the page's model point.
    static std::string ModelName(BulletPanel* panel) {
        return panel->go_BulletModel ? panel->go_BulletModel->name() : "<none>";
    }
};

TEST_F(AmmunitionTest, PagesAreRunsOfNineWithOneDotEach) {
    auto rows = [](int n) {
        std::vector<BulletTemplate::RowPtr> list;
        for (int i = 0; i < n; ++i) list.push_back(std::make_shared<BulletTemplate>());
        return list;
    };
    struct Case {
        int rows;
        std::vector<std::size_t> sizes;
    };
    // Covers both sides of each page boundary: 9 rows fill one page, the tenth starts a second,
    // and an empty table gives no page at all rather than an empty one.
    for (const Case& c : {Case{0, {}}, Case{1, {1}}, Case{9, {9}}, Case{10, {9, 1}}, Case{18, {9, 9}},
                          Case{19, {9, 9, 1}}}) {
        SCOPED_TRACE(c.rows);
        std::vector<std::size_t> sizes;
        for (const auto& page : BulletPanel::Pages(rows(c.rows))) sizes.push_back(page.size());
        EXPECT_EQ(sizes, c.sizes);
    }

    BulletPanel* panel = OpenAmmunition();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(BulletTemplate::Lis().size(), 12u);
    ASSERT_EQ(panel->lis_BulletList.size(), 2u);
    EXPECT_EQ(panel->tg_Bullet->lis_Item.size(), 2u);
    EXPECT_NE(Named("0"), nullptr);
    EXPECT_NE(Named("1"), nullptr);
    BulletList* second = PageOf(panel, 1);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->lis_Item.size(), 9u);
    // Twelve rows split into 9 and 3, so slot 2 of the second page is row 9 + 2 = 11 and slots 3
    // to 8 are left over.
    EXPECT_EQ(second->lis_Item[2]->temp_Bullet->key, "bullet_11");
    for (std::size_t i = 3; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(second->lis_Item[i]->temp_Bullet, nullptr) << "slots past the table hold nothing";
        EXPECT_FALSE(second->lis_Item[i]->gameObject()->activeSelf());
        EXPECT_TRUE(second->lis_Item[i]->btn_Select->onClick.Empty());
    }
}

TEST_F(AmmunitionTest, AFreshProfileOpensOnTheCalendarsTypeWithTheRoundInUse) {
    BulletPanel* panel = OpenAmmunition();
    ASSERT_NE(panel, nullptr);
    // Nothing presented and a type in use: the first calendar type not owned, on its page.
    EXPECT_EQ(Selected(panel), "bullet_10");
    EXPECT_EQ(TextOf("tx_name"), "Golden Round");
    EXPECT_EQ(Buttons(), std::vector<std::string>{"go_SignInTips"});
    // Scroll targets count downwards: page 0 is target 0 and page 1 is target -1.
    EXPECT_EQ(panel->ScrollRect_Bullet->i_TargetIndex, -1) << "scrolled to the second page";
    EXPECT_TRUE(panel->tg_Bullet->lis_Item[1]->isOn);
    EXPECT_FALSE(panel->tg_Bullet->lis_Item[0]->isOn);
    EXPECT_TRUE(panel->tg_Bullet->lis_Item[1]->graphic->enabled());
    EXPECT_FALSE(panel->tg_Bullet->lis_Item[0]->graphic->enabled()) << "one dot lit";
    EXPECT_EQ(ModelName(panel), "UI_Bullet/ui_bullet_10");
    EXPECT_NE(panel->go_BulletModel->transform()->parent(), nullptr);
    EXPECT_EQ(panel->go_BulletModel->transform()->parent(), panel->tran_model_point.Get());

    BulletItem* round = SlotOf(panel, "bullet_0");
    BulletItem* rocket = SlotOf(panel, "bullet_1");
    BulletItem* grenade = SlotOf(panel, "bullet_2");
    BulletItem* golden = SlotOf(panel, "bullet_10");
    ASSERT_TRUE(round && rocket && grenade && golden);
    EXPECT_TRUE(On(round->go_select_2)) << "the in-use mark";
    EXPECT_FALSE(On(round->go_unlock));
    EXPECT_TRUE(On(rocket->go_unlock)) << "not presented yet";
    // The cover replaces the picture: a type not yet presented has its icon object switched off.
    EXPECT_FALSE(rocket->sp_icon->gameObject()->activeSelf());
    EXPECT_FALSE(On(golden->go_unlock)) << "calendar types are always shown";
    EXPECT_TRUE(On(golden->go_select_1));
    EXPECT_FALSE(On(round->go_select_1));
    // Icons: "gold" from the game atlas, "signin" from its own picture, other types keep the template's.
    EXPECT_EQ(IconOf(round), "icon_bullet_0");
    EXPECT_EQ(IconOf(golden), "icon_bullet_10");
    EXPECT_EQ(IconOf(grenade), "icon_video");

    // A slot not presented yet takes no click.
    panel->ScrollRect_Bullet->SetTargetPos(0);
    Run(1.0);
    // The assertion proves only that the click reached the slot; that it was ignored shows in the
    // selection staying on bullet_10.
    ASSERT_TRUE(ClickSlot(rocket));
    Run(0.6);
    EXPECT_EQ(Selected(panel), "bullet_10");
    ASSERT_TRUE(ClickSlot(round));
    EXPECT_EQ(Selected(panel), "bullet_0");
    EXPECT_TRUE(On(round->go_select_1));
    EXPECT_FALSE(On(golden->go_select_1));
    EXPECT_EQ(Buttons(), std::vector<std::string>{"btn_useing"});
    EXPECT_EQ(ModelName(panel), "UI_Bullet/ui_bullet_0");
}

TEST_F(AmmunitionTest, ButtonsFollowTheSelectedTypesState) {
    BulletPanel* panel = OpenAmmunition();
    ASSERT_NE(panel, nullptr);
    struct Case {
        const char* key;
        int presented;
        bool owned;
        const char* inUse;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"bullet_3", 2, false, "bullet_0", {}},
        // Index 2 is the next to be presented, not one already presented.
        {"bullet_2", 2, false, "bullet_0", {}},
        {"bullet_1", 2, false, "bullet_0", {"btn_ads"}},
        {"bullet_2", 5, false, "bullet_0", {"btn_ads"}},
        {"bullet_1", 2, true, "bullet_0", {"btn_ok"}},
        {"bullet_1", 2, true, "bullet_1", {"btn_useing"}},
        {"bullet_11", 0, false, "bullet_0", {"go_SignInTips"}},
        {"bullet_11", 12, false, "bullet_0", {"go_SignInTips"}},
        // A calendar's type is owned before the win screen ever presents it, and can be used.
        {"bullet_11", 0, true, "bullet_0", {"btn_ok"}},
    };
    // The rows share one profile and one open panel, so each row sets the count, the ownership and
    // the in-use key afresh, removing ownership where an earlier row may have granted it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " presented " + std::to_string(c.presented));
        Present(c.presented);
        if (c.owned)
            Own(c.key);
        else
            Archives::DeleteArchive(ArchivesType::Bullet, c.key);
        SetInUse(c.inUse);
        // Selecting comes after all the store writes, so that the buttons and slot marks checked
        // below are drawn from this row's state.
        panel->OnSelect(Row(c.key), true);
        EXPECT_EQ(Buttons(), c.shown);
        BulletItem* slot = SlotOf(panel, c.key);
        ASSERT_NE(slot, nullptr);
        // A cover needs a type that is unowned, not yet presented and not the calendar's. For
        // bullet_2 a count of 2 keeps the cover (2 <= 2), while a count of 5 removes it.
        EXPECT_EQ(On(slot->go_unlock), !c.owned && c.presented <= Row(c.key)->BulletIndex && c.key != std::string("bullet_11"));
        EXPECT_EQ(On(slot->go_select_2), c.inUse == std::string(c.key));
    }
}

TEST_F(AmmunitionTest, TheFirstSelectionTakesTheOpenersChoiceElseWhatCanBeHadNext) {
    const auto& rows = GameManager::Inst().BulletTemp();
    struct Case {
        const char* name;
        int presented;
        std::vector<const char*> owned;
        const char* inUse;
        const char* chosen;
        bool scroll;
    };
    // With a valid type in use, the choice is the first calendar type not owned, or no row when
    // both are owned. With none in use, it is the first presented type not owned: a count of 3
    // with only bullet_0 owned gives bullet_1. If all the presented types are owned, it falls back
    // to bullet_0 without scrolling.
    const Case cases[] = {
        {"calendar type", 0, {"bullet_0"}, "bullet_0", "bullet_10", true},
        {"next calendar type", 0, {"bullet_0", "bullet_10"}, "bullet_0", "bullet_11", true},
        {"nothing left", 0, {"bullet_0", "bullet_10", "bullet_11"}, "bullet_0", "", false},
        {"presented, none in use", 3, {"bullet_0"}, "-1", "bullet_1", true},
        {"in-use key not in the table", 3, {"bullet_0"}, "ghost", "bullet_1", true},
        {"all presented owned", 3, {"bullet_0", "bullet_1", "bullet_2"}, "-1", "bullet_0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ownership adds up from case to case, so every row of the table is cleared before this
        // case's keys are granted.
        for (const auto& row : rows) Archives::DeleteArchive(ArchivesType::Bullet, row->key);
        for (const char* key : c.owned) Own(key);
        Present(c.presented);
        SetInUse(c.inUse);
        const BulletPanel::FirstChoice first = BulletPanel::ChooseFirst(rows);
        EXPECT_EQ(first.row ? first.row->key : "", c.chosen);
        EXPECT_EQ(first.scroll, c.scroll);
    }

    for (const auto& row : rows) Archives::DeleteArchive(ArchivesType::Bullet, row->key);
    // Ownership comes before Use, because the archive puts only owned keys in use.
    Own("bullet_0");
    BulletShop::Use("bullet_0");
    Present(0);
    // Without the preset this profile would open on bullet_10, the first calendar type not owned,
    // so bullet_11 can only come from the opener.
    BulletPanel* panel = OpenAmmunition(Row("bullet_11"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Selected(panel), "bullet_11");
    EXPECT_EQ(TextOf("tx_name"), "Thunder");
    EXPECT_EQ(ModelName(panel), "UI_Bullet/ui_bullet_11");
    EXPECT_EQ(panel->ScrollRect_Bullet->i_TargetIndex, -1) << "the preset's page: index 11 / 9";
}

TEST_F(AmmunitionTest, APresentedTypeIsHadForOneWatchedVideo) {
    ads->SetAvailable(true);
    Present(3);
    BulletPanel* panel = OpenAmmunition();
    ASSERT_NE(panel, nullptr);
    // A type is in use, so the page opened on the calendar's type on page 1; the slots clicked
    // below are on page 0 and must be scrolled into view first.
    panel->ScrollRect_Bullet->SetTargetPos(0);
    Run(1.0);
    for (const char* key : {"bullet_1", "bullet_2"}) {  // a "gold" and an "ads" type: both by video
        SCOPED_TRACE(key);
        ASSERT_TRUE(ClickSlot(SlotOf(panel, key)));
        ASSERT_EQ(Selected(panel), key);
        ASSERT_EQ(Buttons(), std::vector<std::string>{"btn_ads"});
        ASSERT_TRUE(Click("btn_ads"));
        EXPECT_EQ(ads->shows.back(), BulletPanel::kAdTag);
        // An advert broken off grants nothing and leaves the button in place, so the same offer
        // can be tried again at once.
        WatchAd(false);
        Run(2.5);
        EXPECT_FALSE(BulletShop::Owns(key));
        EXPECT_EQ(ShownTip(), "Watch the whole video to get the reward.");
        EXPECT_EQ(Buttons(), std::vector<std::string>{"btn_ads"});
        ASSERT_TRUE(Click("btn_ads"));
        // A full view both grants the type and puts it in use, which is why the button turns
        // straight into btn_useing with no press of btn_ok.
        WatchAd(true);
        EXPECT_TRUE(BulletShop::Owns(key));
        EXPECT_EQ(BulletShop::InUse(), key);
        EXPECT_EQ(Buttons(), std::vector<std::string>{"btn_useing"});
        EXPECT_TRUE(On(SlotOf(panel, key)->go_select_2)) << "the in-use mark moved";
        EXPECT_FALSE(On(SlotOf(panel, "bullet_0")->go_select_2));
        Run(0.6);
    }
}

TEST_F(AmmunitionTest, UsingAnOwnedTypeClosesTheArmouryAndTheOtherButtonsOnlyTip) {
    Present(4);
    Own("bullet_3");
    BulletPanel* panel = OpenAmmunition();
    ASSERT_NE(panel, nullptr);
    // Kept as a Ref because the object is destroyed when the armoury closes; the Ref then tests
    // false, where a raw pointer would dangle.
    engine::Ref<engine::Transform> point = panel->tran_model_point;

    panel->OnSelect(Row("bullet_0"), true);
    ASSERT_TRUE(Click("btn_useing"));
    EXPECT_EQ(ShownTip(), "Ammunition in use");
    Run(2.0);
    // Index 4 with a count of 4 is still locked, so btn_ok is not shown. The handler is called
    // directly to check that it refuses by itself and leaves the in-use key alone.
    panel->OnSelect(Row("bullet_4"), true);
    panel->OnClickOk();
    EXPECT_EQ(ShownTip(), "Not unlocked yet");
    EXPECT_EQ(BulletShop::InUse(), "bullet_0");
    Run(2.0);

    panel->OnSelect(Row("bullet_3"), true);
    ASSERT_EQ(Buttons(), std::vector<std::string>{"btn_ok"});
    // The turning tween is found by an id made from the model point's transform, not from the
    // model.
    EXPECT_TRUE(engine::Tweens::IsTweening(engine::TweenId(point.Get()))) << "the model turns";
    ASSERT_TRUE(Click("btn_ok"));
    EXPECT_EQ(BulletShop::InUse(), "bullet_3");
    // Closing takes some time, so the panels are looked for only after these steps.
    Run(0.5);
    EXPECT_EQ(Live<ItemPanel>(), nullptr);
    EXPECT_EQ(Live<BulletPanel>(), nullptr);
    EXPECT_FALSE(point);
}

TEST_F(AmmunitionTest, TheModelTurnsInWholeDegreesAboutItsUprightAxis) {
    BulletPanel* panel = OpenAmmunition();
    ASSERT_NE(panel, nullptr);
    panel->OnSelect(Row("bullet_1"), true);
    for (int i = 0; i < 5; ++i) {
        Run(0.37);
        const glm::quat q = panel->tran_model_point->localRotation();
        // A unit quaternion has w = cos(angle / 2), so the angle is twice the arc cosine; w = 0.5
        // gives 120 degrees. The clamp keeps a w rounded slightly past 1 from giving NaN.
        const float degrees = glm::degrees(2.0f * std::acos(std::clamp(q.w, -1.0f, 1.0f)));
        EXPECT_NEAR(degrees, std::round(degrees), 1e-2f);
        // The x, y and z parts lie along the rotation axis, so x and z at zero leave only the
        // vertical one.
        EXPECT_NEAR(std::abs(q.x) + std::abs(q.z), 0.0f, 1e-5f) << "about the vertical axis only";
    }
}

// The win screen's offer, opened through the armoury's link as the level loop opens it.
class AmmunitionOfferTest : public AmmunitionTest {
protected:
    void SetUp() override {
        AmmunitionTest::SetUp();
        Archives::SignArchive(ArchivesType::Weapon, ActionType::WaitLevelUp, "");
        // With 1 here, a win is due one chapter after the last check: chapter 6 against 5 is due,
        // 5 against 5 is not.
        Settings().i_BulletUnlockTime = 1;
    }
    // Wins a level at `chapter` with the last check at the chapter before; the offer, if any.
    BulletUnlockPanel* WinAt(int chapter) {
        SetChapter(chapter);
        // Storing the previous chapter makes every win opened through this helper due, whatever
        // chapter the test ran before.
        GamePlayerPrefs::SetInt(WinPanel::kUnlockChapterKey, chapter - 1);
        engine::ED_1Param<WinPanel*> setUp;
        setUp.Add([](WinPanel* panel) { panel->i_characterGold = 10; });
        UIManager::Instance()->Open<WinPanel>(WinPanel::kTemplateB, UIManager::Canvas(), setUp);
        // The offer is looked up only after the win screen has had a second to open it; null means
        // that no offer was made.
        Run(1.0);
        return Live<BulletUnlockPanel>();
    }
    void CloseWinScreens() {
        // A win screen that has already gone is skipped, so this can be called whether or not one
        // is still open.
        if (WinPanel* win = Live<WinPanel>()) win->DirectDestroy();
        Run(0.1);
    }
};

TEST_F(AmmunitionOfferTest, TheOfferPresentsTheNextTypeOnScheduleAndAVideoGrantsIt) {
    ads->SetAvailable(true);
    SetChapter(5);
    GamePlayerPrefs::SetInt(WinPanel::kUnlockChapterKey, 5);
    UIManager::Instance()->Open<WinPanel>(WinPanel::kTemplateB, UIManager::Canvas());
    Run(1.0);
    EXPECT_EQ(Live<BulletUnlockPanel>(), nullptr) << "not due in the chapter of the last check";
    EXPECT_EQ(BulletShop::Level(), 0);
    CloseWinScreens();

    // The first type presented is the round every profile starts with: no offer for what is owned.
    EXPECT_EQ(WinAt(6), nullptr);
    // The count moves on even though no offer appeared, so the owned bullet_0 is passed over and
    // the next due win reaches bullet_1.
    EXPECT_EQ(BulletShop::Level(), 1);
    CloseWinScreens();

    BulletUnlockPanel* offer = WinAt(7);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(BulletShop::Level(), 2);
    ASSERT_NE(offer->temp_Bullet, nullptr);
    EXPECT_EQ(offer->temp_Bullet->key, "bullet_1");
    // In this panel tx_name carries the line about the effect, while the armoury's tx_name shows
    // the type's name.
    EXPECT_EQ(TextOf("tx_name"), "Explodes on impact.");
    ASSERT_NE(offer->sp_icon->GetSprite(), nullptr);
    EXPECT_EQ(offer->sp_icon->GetSprite()->name, "icon_bullet_1");
    EXPECT_EQ(GamePlayerPrefs::GetInt("BulletUnlockPanel-open"), 1) << "the open event is marked sent";
    // The count is kept so that the second offer below can be shown to add no further open event.
    const std::size_t opens = Events("", "BulletUnlockPanel-open").size();
    EXPECT_GT(opens, 0u);

    ASSERT_TRUE(Click("btn_ads"));
    EXPECT_EQ(ads->shows.back(), BulletUnlockPanel::kAdTag);
    WatchAd(false);
    Run(2.5);
    EXPECT_EQ(ShownTip(), "Watch the whole video to get the reward.");
    EXPECT_EQ(Live<BulletUnlockPanel>(), offer) << "the offer stays";
    EXPECT_FALSE(BulletShop::Owns("bullet_1"));
    ASSERT_TRUE(Click("btn_ads"));
    WatchAd(true);
    EXPECT_TRUE(BulletShop::Owns("bullet_1"));
    EXPECT_EQ(BulletShop::InUse(), "bullet_1");
    Run(0.5);
    EXPECT_EQ(Live<BulletUnlockPanel>(), nullptr);
    CloseWinScreens();

    offer = WinAt(8);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->temp_Bullet->key, "bullet_2");
    EXPECT_EQ(Events("", "BulletUnlockPanel-open").size(), opens) << "sent once per installation";
}

TEST_F(AmmunitionOfferTest, ClosingTheOfferLeavesTheTypePresentedForTheArmoury) {
    ads->SetAvailable(true);
    // With a count of 1 the next type is bullet_1. The win below presents it and raises the count
    // to 2, which is what uncovers its slot in the armoury later.
    Present(1);
    BulletUnlockPanel* offer = WinAt(4);
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(Click("btn_close"));
    Run(0.5);
    EXPECT_EQ(Live<BulletUnlockPanel>(), nullptr);
    EXPECT_FALSE(BulletShop::Owns("bullet_1"));
    // Closing neither plays an advert nor grants the type.
    EXPECT_TRUE(ads->shows.empty());
    CloseWinScreens();

    BulletPanel* panel = OpenAmmunition();
    ASSERT_NE(panel, nullptr);
    panel->ScrollRect_Bullet->SetTargetPos(0);
    Run(1.0);
    BulletItem* rocket = SlotOf(panel, "bullet_1");
    ASSERT_NE(rocket, nullptr);
    EXPECT_FALSE(On(rocket->go_unlock));
    ASSERT_TRUE(ClickSlot(rocket));
    EXPECT_EQ(Buttons(), std::vector<std::string>{"btn_ads"});
}

TEST_F(AmmunitionTest, ATableCutShortByABadRecordShowsTheRowsBeforeIt) {
    std::string table;
    auto row = [&](const std::string& key, int index, const std::string& prefab, const std::string& type) {
        // The separator goes in front of every row but the first, so the table neither starts nor
        // ends with an empty record.
        if (!table.empty()) table += "%-%";
        table += key + "%^%" + std::to_string(index) + "%^%@" + key + "_name%^%@" + key + "_desc%^%" + prefab +
                 "%^%" + type + "%^%" + type + "%^%0%^%@bullet_get_gold%^%@bullet_get_gold";
    };
    for (int i = 0; i < 9; ++i) row("bullet_" + std::to_string(i), i, "bullet_" + std::to_string(i), "gold");
    // A type whose showcase model was never built.
    row("ghost", 9, "ghost", "gold");
    // This record has two fields where the helper writes ten. Reading stops here, so the valid
    // "late" row after it is dropped too, leaving 9 + 1 = 10 rows.
    table += "%-%broken%^%10";
    row("late", 11, "bullet_1", "gold");
    BulletTemplate::SetSerializeCsv(table);
    // The reset follows the new table so that GameManager takes its rows from it, as the size
    // check on the next line confirms.
    GameManager::ResetProcessState();
    ASSERT_EQ(GameManager::Inst().BulletTemp().size(), 10u);
    // A count of 11 is above every index that was read (0 to 9), so no slot is locked and "ghost"
    // can be had for a video.
    Present(11);
    SetInUse("nothing");

    BulletPanel* panel = OpenAmmunition();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->lis_BulletList.size(), 2u);
    EXPECT_EQ(panel->lis_BulletList[1].size(), 1u);
    EXPECT_EQ(Selected(panel), "bullet_1") << "an in-use key without a row counts as none in use";
    // bullet_1 is on page 1 / 9 = 0, so the target stays at the first page.
    EXPECT_EQ(panel->ScrollRect_Bullet->i_TargetIndex, 0);

    panel->OnSelect(Row("ghost"), true);
    EXPECT_EQ(Selected(panel), "ghost");
    // A missing model leaves only this reference null; the selection and the buttons still follow
    // the row.
    EXPECT_EQ(panel->go_BulletModel, nullptr) << "no model, nothing else missing";
    EXPECT_EQ(Buttons(), std::vector<std::string>{"btn_ads"});
    BulletList* second = PageOf(panel, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->lis_Item[0]->temp_Bullet->key, "ghost");
    EXPECT_EQ(second->lis_Item[1]->temp_Bullet, nullptr);
    EXPECT_FALSE(second->lis_Item[1]->gameObject()->activeSelf());
}

}  // namespace
