#pragma once

#include <deque>
#include <string>

#include <glm/vec4.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "game/data/CommonInheritTool.h"

namespace game {

class UGUIAnimationEvent;

// Short-lived feedback on the top layer "UICanva/Canvas_Top": text tips, the head-shot / penetration
// banner and a queue of icon tips. At most one object of each kind lives at a time: a tip while one is
// showing reuses it and extends its stay. A tips object plays "NoState" when (re)shown, "outtips" when
// its time is up; the clip events "DestroyTips" (end of "outtips") and "PopupNextTop" (end of
// "popuptop") reach it through its animation-event relay.
class UGUITipsPanel : public CommonInheritTool {
public:
    struct IconTipsData {
        std::string Icon;
        std::string Txt;
    };

    static constexpr const char* kTipsTemplate = "UI/Prefabs/PopupTipsPanel";
    static constexpr const char* kShotTemplate = "UI/Prefabs/PopupHeadShotPanel";
    static constexpr float kTipsStay = 1.0f;
    static constexpr float kShotStay = 1.6f;

    engine::Ref<engine::Animator> mAnimator;
    std::deque<IconTipsData> lis_IconTipsData;

    // The text of the string-table row `key` (the key itself without a row), in white.
    static void PopupForTemp(const std::string& key);
    static void PopupUI(const std::string& txt);
    static void PopupTips(const std::string& txt, const glm::vec4& color);
    // The shot banner: the game-atlas sprite named `key`, the row text of `key`; "head" shown when
    // `shot`; "cirt" and "man_2" switched on when `cirt` / `b_double` (never off).
    static void PopupShotTips(const std::string& key, bool shot, bool cirt, bool b_double);
    // Queues an icon tip (game-atlas sprite `icon`, text `txt`); the queue plays one "popuptop" after
    // the other on one object made from the banner template.
    static void PopupIconTips(const std::string& icon, const std::string& txt);

    // The live objects of the class-wide slots, or null.
    static UGUITipsPanel* mPopupTipsPanel();
    static UGUITipsPanel* mPopupHeadShotPanel();
    static UGUITipsPanel* mPopupIconTipsPanel();

    // Plays "outtips".
    void OpenAnimator();
    // Cancels a pending OpenAnimator and schedules it `seconds` of game time from now.
    void ScheduleOpenAnimator(float seconds);
    bool OpenAnimatorPending() const { return m_openAt >= 0; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static UGUITipsPanel* Make(const char* templatePath);
    void Play(const char* state);
    void DestroyTips();
    void PopupNextTop();
    void ShowIconTip(const IconTipsData& data);

    double m_openAt = -1;
};

}  // namespace game
