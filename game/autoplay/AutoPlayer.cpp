#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "game/app/GameController.h"
#include "game/autoplay/UiFinder.h"
#include "game/data/GameManager.h"
#include "game/data/MoneyManager.h"
#include "game/enemies/CharacterFly.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/level/MapController.h"
#include "game/player/BulletCommon.h"
#include "game/player/PlayerView.h"
#include "game/player/RPGButton.h"
#include "game/data/Archives.h"
#include "game/screens/AttributeLevelUp.h"
#include "game/screens/BulletItem.h"
#include "game/screens/BulletPanel.h"
#include "game/screens/BulletShop.h"
#include "game/screens/ItemPanel.h"
#include "game/screens/WeaponPanel.h"
#include "game/screens/WeaponShop.h"
#include "game/ui/ListScrollRect.h"
#include "game/screens/NewWeaponPanel.h"
#include "game/screens/TryWeaponPanel.h"
#include "game/screens/WinPanel.h"
#include "game/ui/UITool.h"

namespace game {

namespace {

// After the runner's hook, so a script given with the player runs first in a frame.
constexpr int kHookOrder = 910;

// The ways onwards from every screen between levels, in the order tried: the tutorial's one step (buy
// the pointed-at attribute level), start, the win and lose screens' next and restart, then declining
// offers and closing pop-ups.
constexpr const char* kOnwards[] = {"attributeLevelUp/gold", "btn_StartGame", "btn_GetWeaponGold", "btn_Next",
                                    "btn_Reset", "btn_no", "btn_No", "btn_close", "btn_Close", "btn_Close2"};
// The video buttons of offer screens a player takes: a new weapon, an ammunition, a free damage level.
constexpr const char* kVideoOffers[] = {"btn_GetWeaponAds", "btn_GetWeapon", "btn_ads"};
// The ways out of a screen, for the monkey.
constexpr const char* kCloses[] = {"btn_Close", "btn_close", "btn_Close2", "btn_No", "btn_no", "btn_Home"};

// Where to put the crosshair on a character: its head while the head is on, in front of the camera and
// in sight, else its body, else any part still on and in sight, else a little above its feet; with the
// radius of the part there (metres), the room the crosshair has, and whether the eye sees that spot.
struct AimSpot {
    glm::vec3 point{0.0f};
    float radius = 0.5f;
    bool seen = true;
};

// Whether the first thing a ray from `eye` to `point` meets belongs to `character` (or nothing does): a
// person does not shoot a head behind a helicopter lying on a roof.
bool InSight(const engine::Component& character, const glm::vec3& eye, const glm::vec3& point) {
    const glm::vec3 d = point - eye;
    const float length = glm::length(d);
    if (length < 1e-3f) return true;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(eye, d / length, hit, length + 1.0f) || !hit.collider) return true;
    const engine::GameObject* go = hit.collider->gameObject();
    for (const engine::Transform* t = go->transform(); t; t = t->parent())
        if (t == character.transform()) return true;
    const auto* part = go->GetComponent<PropGiantsBody>();
    return part && part->sPropCharacter.Get() == &character;
}

AimSpot SpotOn(const PropGiantsBody& part) {
    if (const engine::Collider* collider = part.co_Collider.Get(); collider && collider->enabled()) {
        AimSpot spot;
        glm::quat rotation;
        collider->ShapePose(spot.point, rotation);
        const glm::vec3 scale = glm::abs(collider->transform()->lossyScale());
        const float s = std::min({scale.x, scale.y, scale.z});
        if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) {
            const glm::vec3 size = box->size();
            spot.radius = 0.5f * s * std::min({size.x, size.y, size.z});
        } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider)) {
            spot.radius = s * sphere->radius();
        } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider)) {
            spot.radius = s * capsule->radius();
        }
        return spot;
    }
    return {part.transform()->position(), 0.5f};
}

AimSpot AimPoint(const engine::Component& character, const engine::Camera& camera) {
    auto rank = [](BodyPart part) { return part == BodyPart::Head ? 0 : part == BodyPart::Body ? 1 : 2; };
    std::vector<const PropGiantsBody*> parts;
    for (const PropGiantsBody* part : character.gameObject()->GetComponentsInChildren<PropGiantsBody>(false)) {
        if (part->b_Stump || part->en_BodyPart == BodyPart::None) continue;
        if (camera.WorldToScreenPoint(part->transform()->position()).z <= 0) continue;
        parts.push_back(part);
    }
    std::stable_sort(parts.begin(), parts.end(),
                     [&](const PropGiantsBody* a, const PropGiantsBody* b) { return rank(a->en_BodyPart) < rank(b->en_BodyPart); });
    if (parts.empty()) return {character.transform()->position() + glm::vec3(0, 2, 0), 0.5f};
    const glm::vec3 eye = camera.transform()->position();
    for (const PropGiantsBody* part : parts) {
        const AimSpot spot = SpotOn(*part);
        if (InSight(character, eye, spot.point)) return spot;
    }
    AimSpot hidden = SpotOn(*parts.front());
    hidden.seen = false;
    return hidden;
}

// The live character to shoot: of those the eye sees a part of (else of all), one whose attacks cost the
// level a life before a flyer (its laser costs nothing), and the nearest of those.
engine::Component* NearestThreat(const std::vector<engine::Component*>& live, const engine::Camera& camera) {
    engine::Component* best = nullptr;
    bool bestSeen = false, bestHarmless = false;
    float bestDistance = 0;
    const glm::vec3 eye = camera.transform()->position();
    for (engine::Component* c : live) {
        const AimSpot spot = AimPoint(*c, camera);
        const bool harmless = dynamic_cast<const CharacterFly*>(c) != nullptr;
        const float d = glm::distance(spot.point, eye);
        const auto rank = std::tuple(!spot.seen, harmless, d);
        if (!best || rank < std::tuple(!bestSeen, bestHarmless, bestDistance)) {
            best = c;
            bestSeen = spot.seen;
            bestHarmless = harmless;
            bestDistance = d;
        }
    }
    return best;
}

// Whether a person would see one of the characters: in front of the camera and on the screen.
bool AnyInView(const std::vector<engine::Component*>& live, const engine::Camera& camera, float width, float height) {
    for (const engine::Component* c : live) {
        const glm::vec3 p = camera.WorldToScreenPoint(c->transform()->position() + glm::vec3(0, 4, 0));
        if (p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= width && p.y <= height) return true;
    }
    return false;
}

int GoldCount() {
    MoneyManager* money = MoneyManager::Instance();
    return money ? money->GetMoney(MoneyType::Gold).i_Count : 0;
}

}  // namespace

std::optional<AutoPlayer::Mode> AutoPlayer::ParseMode(std::string_view text) {
    if (text == "play") return Mode::Play;
    if (text == "idle") return Mode::Idle;
    if (text == "monkey") return Mode::Monkey;
    return std::nullopt;
}

const char* AutoPlayer::ModeName(Mode mode) {
    switch (mode) {
        case Mode::Play: return "play";
        case Mode::Idle: return "idle";
        case Mode::Monkey: return "monkey";
    }
    return "play";
}

AutoPlayer::AutoPlayer(engine::World& world, Mode mode, const LevelReport& report, int levelLimit, std::uint64_t seed)
    : m_world(world), m_mode(mode), m_report(report), m_levelLimit(levelLimit), m_random(seed) {
    m_world.Service<engine::Input>().Scripted();
    m_hook = m_world.AddHook(engine::FramePhase::LateUpdate, kHookOrder, [this] { Tick(); });
}

AutoPlayer::~AutoPlayer() { m_world.RemoveHook(m_hook); }

glm::vec2 AutoPlayer::Pixels(float x, float y) const {
    const auto& screen = m_world.Service<engine::Screen>();
    return {x * static_cast<float>(screen.width()), (1.0f - y) * static_cast<float>(screen.height())};
}

int AutoPlayer::LiveCharacters() const {
    const GameController* gc = GameController::Instance();
    if (!gc || !gc->sMapController) return 0;
    return static_cast<int>(gc->sMapController->GetLiveCharacter().size());
}

bool AutoPlayer::CanTap() {
    return !m_world.Service<engine::Input>().Scripted().busy() &&
           m_world.time().unscaledTime() - m_lastClickReal >= kClickGap;
}

void AutoPlayer::TapAt(glm::vec2 point) {
    m_world.Service<engine::Input>().Scripted().Tap(point);
    m_lastClickReal = m_world.time().unscaledTime();
}

bool AutoPlayer::TryClick(std::string_view name) {
    if (!CanTap()) return false;
    engine::GameObject* control = UiFinder::FindClickable(m_world, name);
    if (!control) return false;
    const auto centre = UiFinder::CentreOf(*control);
    if (!centre) return false;
    TapAt(*centre);
    return true;
}

void AutoPlayer::Tick() {
    if (finished() || (holdWhile && holdWhile())) return;
    const engine::Time& time = m_world.time();
    GameController* gc = GameController::Instance();
    const bool result = gc && (gc->sWinPanel || gc->sLosePanel);
    const bool playing = gc && !result && !gc->b_NoGame && gc->sMapController && gc->sGamePanel;

    if (playing && m_phase != Phase::Playing) {
        m_phase = Phase::Playing;
        m_lastLive = LiveCharacters();
        m_lastKill = time.time();
        m_lastRescue = -1e9;
        m_upgradeBudget = kUpgradesPerVisit;
        m_goldBeforeUpgrade = -1;
        m_armouryVisited = false;
        m_armouryVideoTried = false;
    }
    if (m_phase == Phase::Playing) {
        const int live = LiveCharacters();
        if (live < m_lastLive) m_lastKill = time.time();
        m_lastLive = std::min(m_lastLive, live);
        if (result) {
            if (m_pressed) Release();
            m_phase = Phase::Result;
            return;
        }
    }
    if (!result && m_phase == Phase::Result) m_phase = Phase::Outside;
    if (finished()) return;

    if (m_mode == Mode::Monkey) {
        Monkey();
        return;
    }
    if (!playing) {
        m_seenSince = -1;
        const double now = m_world.time().unscaledTime();
        if (m_outsideSince < 0) m_outsideSince = now;
        // Between levels for long (a screen whose offer does not answer): only the ways onwards.
        const bool hurry = now - m_outsideSince > kBetweenLevels;
        // A video is on: its screen waits for the reward, so nothing on it is pressed meanwhile.
        if (!hurry && m_videoScreen && now < m_videoUntil) return;
        if (m_mode == Mode::Play && !hurry &&
            (TryUpgrade() || TryArmoury() || TryMultiplierVideo() || TryDeclineWeapon() || TryClick("btn_GetWeaponGold") ||
             TryVideoOffer()))
            return;
        for (const char* name : kOnwards)
            if (TryClick(name)) return;
        return;
    }
    m_outsideSince = -1;
    if (m_mode == Mode::Play) Play();
}

bool AutoPlayer::TryRewardWeapon() {
    if (!CanTap()) return false;
    // The rocket or the detonator, when it is there to use without a video (its kill target reached,
    // or its first use free): the next shots fire it.
    // A level that has gone on long without a kill (a target out of reach): either of them, through
    // its video, and again each such while.
    const bool stuck = m_world.time().time() - std::max(m_lastKill, m_lastRescue) > kStuckSeconds;
    std::vector<RPGButton*> buttons = m_world.FindObjectsOfType<RPGButton>();
    // Against a target out of reach the air strike, which finds its targets itself, comes first.
    std::stable_partition(buttons.begin(), buttons.end(), [](const RPGButton* b) { return b->WeaponKey == "det"; });
    for (RPGButton* button : buttons) {
        const bool ready = button->KillTargetReached() || button->FirstFreeAvailable();
        if (!ready && !stuck) continue;
        const auto centre = UiFinder::CentreOf(*button->gameObject());
        if (!centre || !UiFinder::Reaches(m_world, *button->gameObject(), *centre)) continue;
        TapAt(*centre);
        if (!ready) m_lastRescue = m_world.time().time();
        return true;
    }
    return false;
}

bool AutoPlayer::TryUpgrade() {
    if (m_upgradeBudget <= 0) return false;
    if (m_goldBeforeUpgrade >= 0) {
        // Wait until the tap has been taken, then see whether it bought anything.
        if (!CanTap()) return true;
        if (GoldCount() >= m_goldBeforeUpgrade) m_upgradeBudget = 0;  // too dear: start instead
        m_goldBeforeUpgrade = -1;
        if (m_upgradeBudget <= 0) return false;
    }
    // Only from the home screen, where the attribute rows stand beside the start button.
    if (!UiFinder::FindClickable(m_world, "btn_StartGame")) return false;
    if (!CanTap()) return true;
    const int before = GoldCount();
    // Damage first, whenever it can be paid (its gold button shows only then); a sight or profit
    // level when it costs a small share of the gold held.
    const char* row = nullptr;
    if (UiFinder::FindClickable(m_world, kUpgradeRow)) {
        row = kUpgradeRow;
    } else {
        for (const auto& [name, share] : {std::pair{kSightRow, kSightShare}, std::pair{kProfitRow, kProfitShare}}) {
            engine::GameObject* button = UiFinder::FindClickable(m_world, name);
            const AttributeLevelUp* attribute = button ? button->GetComponentInParent<AttributeLevelUp>(true) : nullptr;
            if (attribute && attribute->i_Price > 0 && static_cast<float>(attribute->i_Price) <= share * static_cast<float>(before)) {
                row = name;
                break;
            }
        }
    }
    if (!row || !TryClick(row)) {
        m_upgradeBudget = 0;
        return false;
    }
    m_goldBeforeUpgrade = before;
    --m_upgradeBudget;
    return true;
}

bool AutoPlayer::TapControl(engine::GameObject* control) {
    if (!control || !control->activeInHierarchy() || !CanTap()) return false;
    const auto centre = UiFinder::CentreOf(*control);
    if (!centre || !UiFinder::Reaches(m_world, *control, *centre)) return false;
    TapAt(*centre);
    return true;
}

WeaponTemplate::RowPtr AutoPlayer::BestRifle() const {
    const int range = Archives::GetArchiveCount(ArchivesType::RangeLevel, 0);
    const int chapter = GameManager::Inst().Chapter();
    const std::string equipped = WeaponShop::Equipped();
    const WeaponTemplate::RowPtr current = WeaponTemplate::Tem(equipped);
    int bestDamage = current ? PlayerView::ShotDamage(*current, range, chapter) : 0;
    WeaponTemplate::RowPtr best;
    for (const WeaponTemplate::RowPtr& w : WeaponPanel::WeaponsOf(WeaponType::Sniper)) {
        // This player aims through a plain scope.
        if (w->en_SightType != SightType::common || w->key == equipped) continue;
        bool canHave = WeaponShop::Owns(w->key);
        if (!canHave && w->UnlockType != "signin" &&
            Archives::GetArchiveCount(ArchivesType::WeaponDebris, w->key) >= w->UnlockCount) {
            // Its parts are complete: gold when it holds enough, else the page's video, once a visit.
            const bool gold = w->UnlockType == "gold" && GoldCount() >= w->GetCondition;
            canHave = gold || !m_armouryVideoTried;
        }
        if (!canHave) continue;
        const int damage = PlayerView::ShotDamage(*w, range, chapter);
        if (damage > bestDamage) {
            bestDamage = damage;
            best = w;
        }
    }
    return best;
}

BulletTemplate::RowPtr AutoPlayer::BestAmmunition() {
    BulletTemplate::RowPtr best;
    for (const BulletTemplate::RowPtr& row : BulletTemplate::Lis())
        if (BulletShop::Owns(row->key) && (!best || row->BulletIndex > best->BulletIndex)) best = row;
    return best && !BulletShop::IsInUse(*best) ? best : nullptr;
}

bool AutoPlayer::TryArmoury() {
    ItemPanel* armoury = nullptr;
    for (ItemPanel* panel : m_world.FindObjectsOfType<ItemPanel>())
        if (panel->gameObject()->activeInHierarchy()) armoury = panel;
    if (!armoury) {
        if (m_armouryVisited || !UiFinder::FindClickable(m_world, "btn_StartGame")) return false;
        if (!BestRifle() && !BestAmmunition()) {
            m_armouryVisited = true;
            return false;
        }
        if (!CanTap()) return true;
        m_armouryVisited = true;
        m_armouryOpened = m_world.time().unscaledTime();
        return TryClick("btn_Shop");
    }
    if (!CanTap()) return true;
    // A visit that does not settle (a control out of reach, a page that does not turn) ends.
    auto close = [&] { return TapControl(armoury->btn_Home ? armoury->btn_Home->gameObject() : nullptr) || TryClosePanel(); };
    if (m_world.time().unscaledTime() - m_armouryOpened > kArmourySeconds) return close();

    WeaponPanel* page = armoury->sWeaponPanel.Get();
    const WeaponTemplate::RowPtr rifle = BestRifle();
    // The page glides its weapons to the centre: an arrow is pressed only once the last move settled.
    if (rifle && page && page->gameObject()->activeInHierarchy()) {
        const auto& list = page->lis_WeaponTemplate;
        auto indexOf = [&list](const WeaponTemplate::RowPtr& w) {
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i] && w && list[i]->key == w->key) return static_cast<int>(i);
            return -1;
        };
        const int want = indexOf(rifle), shown = indexOf(page->temp_Select);
        const ListScrollRect* carousel = page->ScrollRect_Weapon.Get();
        const bool settled = shown >= 0 && carousel && carousel->CenterDataIndex() == shown &&
                             -carousel->i_TargetIndex == shown;
        if (!settled) return true;
        if (want >= 0 && want != shown) {
            // The right arrow brings the next weapon of the list to the centre, the left the one before.
            engine::Button* arrow = (want > shown ? page->btn_Right : page->btn_Left).Get();
            if (TapControl(arrow ? arrow->gameObject() : nullptr)) return true;
        } else if (want == shown) {
            for (const engine::Ref<engine::Button>* button : {&page->btn_ok, &page->btn_GoldBuy})
                if (TapControl(*button ? (*button)->gameObject() : nullptr)) return true;
            if (!m_armouryVideoTried && TapControl(page->btn_adsget ? page->btn_adsget->gameObject() : nullptr)) {
                m_armouryVideoTried = true;
                m_videoScreen = engine::Ref<engine::GameObject>(armoury->gameObject());
                m_videoUntil = m_world.time().unscaledTime() + kVideoWait;
                return true;
            }
        }
    }
    const BulletTemplate::RowPtr ammunition = BestAmmunition();
    BulletPanel* shelf = armoury->sBulletPanel.Get();
    if (ammunition && shelf) {
        if (!shelf->gameObject()->activeInHierarchy()) {
            if (TapControl(armoury->toggle_Bullet ? armoury->toggle_Bullet->gameObject() : nullptr)) return true;
        } else if (!BulletShop::Same(shelf->Select_Temp, ammunition)) {
            for (BulletItem* item : shelf->gameObject()->GetComponentsInChildren<BulletItem>(false))
                if (BulletShop::Same(item->temp_Bullet, ammunition) && TapControl(item->gameObject())) return true;
        } else if (TapControl(shelf->btn_ok ? shelf->btn_ok->gameObject() : nullptr)) {
            return true;
        }
    }
    return close();
}

bool AutoPlayer::TryMultiplierVideo() {
    GameController* gc = GameController::Instance();
    auto* win = gc ? dynamic_cast<WinPanel*>(gc->sWinPanel.Get()) : nullptr;
    if (!win || win->b_next || m_multiplierTried.Get() == win->gameObject()) return false;
    engine::GameObject* ads = UiFinder::FindClickable(m_world, "btn_Ads");
    if (!ads || ads->GetComponentInParent<WinPanel>(true) != win) return false;
    // Wait for the pointer to swing onto the top label, then press.
    if (!CanTap() || win->GetCurrentRank() < 3.0f) return true;
    if (!TryClick("btn_Ads")) return true;
    m_multiplierTried = engine::Ref<engine::GameObject>(win->gameObject());
    return true;
}

bool AutoPlayer::TryVideoOffer() {
    std::erase_if(m_videoTried, [](const engine::Ref<engine::GameObject>& r) { return !r; });
    for (const char* name : kVideoOffers) {
        engine::GameObject* control = UiFinder::FindClickable(m_world, name);
        if (!control) continue;
        UITool* panel = control->GetComponentInParent<UITool>(true);
        engine::GameObject* screen = panel ? panel->gameObject() : control;
        const bool tried = std::any_of(m_videoTried.begin(), m_videoTried.end(),
                                       [screen](const engine::Ref<engine::GameObject>& r) { return r.Get() == screen; });
        if (tried) continue;
        if (!CanTap()) return true;
        if (!TryClick(name)) continue;
        m_videoTried.emplace_back(screen);
        m_videoScreen = engine::Ref<engine::GameObject>(screen);
        m_videoUntil = m_world.time().unscaledTime() + kVideoWait;
        return true;
    }
    return false;
}

bool AutoPlayer::TryDeclineWeapon() {
    // This player aims through a scope: it keeps to scoped rifles, and plays with its own weapon
    // rather than a lent one.
    auto decline = [this](UITool& panel) {
        for (const char* name : {"btn_No", "btn_no", "btn_Close"})
            for (engine::GameObject* control : UiFinder::FindControls(m_world, name))
                if (control->GetComponentInParent<UITool>(true) == &panel) {
                    if (!CanTap()) return true;
                    if (const auto centre = UiFinder::CentreOf(*control); centre && UiFinder::Reaches(m_world, *control, *centre)) {
                        TapAt(*centre);
                        return true;
                    }
                }
        return false;
    };
    for (TryWeaponPanel* panel : m_world.FindObjectsOfType<TryWeaponPanel>())
        if (decline(*panel)) return true;
    for (NewWeaponPanel* panel : m_world.FindObjectsOfType<NewWeaponPanel>()) {
        const WeaponTemplate* w = panel->temp_Weapon.get();
        if (w && (w->en_WeaponType != WeaponType::Sniper || w->en_SightType != SightType::common) && decline(*panel))
            return true;
    }
    return false;
}

bool AutoPlayer::TryClosePanel() {
    for (const char* name : kCloses)
        if (TryClick(name)) return true;
    return false;
}

void AutoPlayer::Monkey() {
    engine::ScriptedInput& input = m_world.Service<engine::Input>().Scripted();
    if (input.busy()) return;
    engine::Random& random = m_random;
    const glm::vec2 point = Pixels(random.Range(0.0f, 1.0f), random.Range(0.0f, 1.0f));
    if (m_pressed) {
        input.Release();
        m_pressed = false;
        return;
    }
    // A screen that can be closed is closed about as often as random taps open one, so that a long
    // run keeps moving between screens instead of piling them up.
    if (random.Range(0, 2) == 0 && TryClosePanel()) return;
    switch (random.Range(0, 4)) {
        case 0:
            input.Tap(point);
            break;
        case 1:
            input.PressAt(point);
            m_pressed = true;
            break;
        default:
            break;  // a person does not touch the screen every frame
    }
}

// The camera whose picture is on top: the scope's while it is up, else the main one.
engine::Camera* AutoPlayer::ViewCamera() {
    engine::Camera* top = nullptr;
    for (engine::Camera* c : engine::Camera::allCameras())
        if (c->isActiveAndEnabled() && (!top || c->depth() > top->depth())) top = c;
    return top;
}

void AutoPlayer::Release() {
    m_world.Service<engine::Input>().Scripted().Release();
    m_pressed = false;
    m_seenSince = -1;
}

void AutoPlayer::Play() {
    engine::ScriptedInput& input = m_world.Service<engine::Input>().Scripted();
    if (input.busy()) return;
    const engine::Time& time = m_world.time();
    GameController* gc = GameController::Instance();
    const std::vector<engine::Component*> live =
        gc && gc->sMapController ? gc->sMapController->GetLiveCharacter() : std::vector<engine::Component*>{};
    const auto* view = gc && gc->playerView ? dynamic_cast<const PlayerView*>(gc->playerView.Get()) : nullptr;
    engine::Camera* camera = ViewCamera();
    if (live.empty() || !camera || !view) {
        if (m_pressed) Release();
        return;
    }

    if (!m_pressed) {
        // A person waits for the reload and for the view to come back before pressing again; a scope
        // left up by a release the view did not take (touch was off) is pressed and released again.
        if (!view->TouchAccepted() || view->en_CameraState == PlayerView::CameraState::Follow) {
            m_seenSince = -1;
            return;
        }
        // A person watches a charging delay bomb go off before firing again: the next bomb's charge
        // would cancel its blast.
        for (const BulletCommon* bomb : m_world.FindObjectsOfType<BulletCommon>())
            if (bomb->Charging() && !bomb->b_BulletDestroy) {
                m_seenSince = -1;
                return;
            }
        if (TryRewardWeapon()) return;
        // A person presses a moment after seeing a target (or after looking around for one a while).
        const double now = time.unscaledTime();
        if (m_seenSince < 0) m_seenSince = now;
        const auto& screenSize = m_world.Service<engine::Screen>();
        if (!AnyInView(live, *camera, static_cast<float>(screenSize.width()), static_cast<float>(screenSize.height()))) {
            if (now - m_seenSince < kLookAround) return;
        } else if (now - m_seenSince < kReaction) {
            return;
        }
        // Press where no control lies, below the middle of the screen, as a thumb would.
        glm::vec2 at = Pixels(0.5f, 0.65f);
        if (UiFinder::OverUi(m_world, at)) at = Pixels(0.3f, 0.7f);
        if (UiFinder::OverUi(m_world, at)) return;
        input.PressAt(at);
        m_target = engine::Ref<engine::Component>(NearestThreat(live, *camera));
        m_pointer = at;
        m_pressed = true;
        m_pressStart = time.time();
        m_lastError = glm::vec2(0.0f);
        m_pushed = glm::vec2(0.0f);
        m_onTarget = 0;
        const glm::vec3 dir(m_random.Range(-1.0f, 1.0f), m_random.Range(-1.0f, 1.0f),
                            m_random.Range(-1.0f, 1.0f));
        m_aimOffset = glm::length(dir) > 1e-4f ? glm::normalize(dir) * m_random.Range(0.0f, kAimError)
                                               : glm::vec3(0.0f);
        return;
    }
    // The scope rises a moment after the press; aiming starts when it is up.
    if (!view->b_CanShoting) {
        if (time.time() - m_pressStart > kAimTimeout) Release();
        return;
    }

    const auto& screen = m_world.Service<engine::Screen>();
    const glm::vec2 centre(static_cast<float>(screen.width()) * 0.5f, static_cast<float>(screen.height()) * 0.5f);
    engine::Component* aimed = m_target.Get();
    if (!aimed || std::find(live.begin(), live.end(), aimed) == live.end()) {
        aimed = NearestThreat(live, *camera);
        m_target = engine::Ref<engine::Component>(aimed);
    }
    const AimSpot spot = AimPoint(*aimed, *camera);
    // The hand's error stays inside the part a careful person aims at.
    const glm::vec3 target = spot.point + m_aimOffset * std::min(1.0f, 0.5f * spot.radius / kAimError);
    const glm::vec3 onScreen = camera->WorldToScreenPoint(target);
    const glm::vec2 error = onScreen.z > 0 ? glm::vec2(onScreen.x, onScreen.y) - centre : glm::vec2(centre.x, 0);
    // Inside half the part's width on screen counts as on target (at least kAimTolerance pixels).
    const glm::vec3 edge = camera->WorldToScreenPoint(spot.point + camera->transform()->right() * spot.radius);
    const glm::vec3 middle = camera->WorldToScreenPoint(spot.point);
    const float room = edge.z > 0 && middle.z > 0 ? 0.5f * glm::length(glm::vec2(edge) - glm::vec2(middle)) : 0.0f;
    if (glm::length(error) <= std::max(kAimTolerance, room))
        ++m_onTarget;
    else
        m_onTarget = 0;
    if (m_onTarget >= 3 || time.time() - m_pressStart > kAimTimeout) {
        Release();
        return;
    }
    // Drag the view toward the target. Dragging toward the target brings it to the crosshair; should
    // an axis answer the other way (its error keeps growing while pushed), that axis's sign flips.
    for (int k = 0; k < 2; ++k) {
        const bool growing = std::abs(error[k]) > std::abs(m_lastError[k]) + 1.0f &&
                             std::signbit(error[k]) == std::signbit(m_lastError[k]) && m_pushed[k] * error[k] * m_signs[k] > 0;
        m_growth[k] = growing ? m_growth[k] + 1 : 0;
        if (m_growth[k] >= kFlipFrames) {
            m_signs[k] = -m_signs[k];
            m_growth[k] = 0;
        }
    }
    m_lastError = error;
    const glm::vec2 step = glm::clamp(error * kAimGain * m_signs, glm::vec2(-kMaxStep), glm::vec2(kMaxStep));
    m_pushed = step;
    m_pointer += step;
    input.MoveTo(m_pointer);
}

std::string AutoPlayer::Summary() const {
    return m_report.Summary(std::string("autoplay (") + ModeName(m_mode) + ")");
}

std::string AutoPlayer::Throughput() const {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wallStart).count();
    const double perMinute = wall > 0 ? static_cast<double>(m_report.records().size()) * 60.0 / wall : 0.0;
    char line[128];
    std::snprintf(line, sizeof line, "autoplay took %.1f s of wall time, %.1f levels a minute", wall, perMinute);
    return line;
}

}  // namespace game
