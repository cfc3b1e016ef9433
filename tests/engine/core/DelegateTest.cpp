/*
 * Pins down a delegate: an ordered list of callables, each held under a key. A bare function gets
 * a fresh token as its key, while other entries are keyed by an owner with a tag or by an object
 * and method; Remove, RemoveAll and Contains work on those keys. A call runs the list as it stood
 * when the call began, so targets may add, remove or clear on the way. Most tests let targets
 * append to a Calls list and compare it with the expected order.
 */
#include "engine/core/Delegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using Calls = std::vector<std::string>;

// Records which targets ran, in order.
struct Listener {
    Calls* calls;
    std::string name;
    void OnA(int v) { calls->push_back(name + ".A" + std::to_string(v)); }
    void OnB(int v) { calls->push_back(name + ".B" + std::to_string(v)); }
    void OnConst(int v) const { calls->push_back(name + ".C" + std::to_string(v)); }
};

TEST(DelegateTest, CallsTargetsInOrderAddedWithTheSameArguments) {
    Calls calls;
    Delegate<void(std::string)> d;
    // By-value arguments must reach every target intact, not be moved into the first one.
    d.Add([&](std::string s) { calls.push_back("1:" + s); });
    d.Add([&](std::string s) { calls.push_back("2:" + s); });
    d.Add([&](std::string s) { calls.push_back("3:" + s); });
    // Forty characters exceed the usual in-object string buffer, so a move into the first target
    // would leave the others an empty string.
    d.Invoke(std::string(40, 'x'));
    const std::string x(40, 'x');
    EXPECT_EQ(calls, (Calls{"1:" + x, "2:" + x, "3:" + x}));
    EXPECT_EQ(d.Count(), 3u);
    EXPECT_FALSE(d.Empty());
    EXPECT_TRUE(static_cast<bool>(d));
}

TEST(DelegateTest, EmptyDelegateDoesNothingAndReturnsDefault) {
    Delegate<void()> v;
    v.Invoke();
    EXPECT_TRUE(v.Empty());
    EXPECT_EQ(v.Count(), 0u);
    // A fresh token matches no entry.
    EXPECT_FALSE(v.Remove(DelegateKey::Token()));

    Delegate<int()> r;
    EXPECT_EQ(r.Invoke(), 0);
    r.Add(Delegate<int()>::Function{});  // an empty function adds nothing
    EXPECT_TRUE(r.Empty());
}

TEST(DelegateTest, ReturnsTheLastTargetsResult) {
    ED_1Param_Return<int, int> d;
    d.Add([](int x) { return x + 1; });
    d.Add([](int x) { return x * 10; });
    // Both targets get 4: the first one's 5 is dropped, and the second returns 4 * 10, not 5 * 10.
    EXPECT_EQ(d.Invoke(4), 40);
    EXPECT_EQ(d(5), 50);
}

TEST(DelegateTest, MethodSubscriptionsAreIdentifiedByObjectAndMethod) {
    Calls calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    ED_Void_I d;
    d.Add(&a, &Listener::OnA);
    d.Add(&a, &Listener::OnB);
    d.Add(&b, &Listener::OnA);
    d.Add(&b, &Listener::OnConst);

    EXPECT_TRUE(d.Remove(&a, &Listener::OnA));  // only a's OnA, not b's nor a's OnB
    EXPECT_FALSE(d.Remove(&a, &Listener::OnA));
    EXPECT_FALSE(d.Contains(DelegateKey::ForMethod(&a, &Listener::OnA)));
    EXPECT_TRUE(d.Contains(DelegateKey::ForMethod(&b, &Listener::OnA)));
    d.Invoke(1);
    EXPECT_EQ(calls, (Calls{"a.B1", "b.A1", "b.C1"}));

    calls.clear();
    // Matches by object alone, so both of b's methods go at once.
    EXPECT_EQ(d.RemoveAll(&b), 2u);
    d.Invoke(2);
    EXPECT_EQ(calls, (Calls{"a.B2"}));
}

TEST(DelegateTest, SameKeyTwiceGivesTwoEntriesAndRemoveTakesTheLastAdded) {
    Calls calls;
    int owner = 0;
    const DelegateKey key(&owner);
    ED_Void d;
    d.Add(key, [&] { calls.push_back("first"); });
    d.Add([&] { calls.push_back("other"); });
    d.Add(key, [&] { calls.push_back("second"); });
    EXPECT_EQ(d.Count(), 3u);

    // Takes "second" and leaves "first" in place; the next Remove takes that one, and a third
    // finds nothing.
    EXPECT_TRUE(d.Remove(key));
    d.Invoke();
    EXPECT_EQ(calls, (Calls{"first", "other"}));

    calls.clear();
    EXPECT_TRUE(d.Remove(key));
    EXPECT_FALSE(d.Remove(key));
    d.Invoke();
    EXPECT_EQ(calls, (Calls{"other"}));
}

TEST(DelegateTest, KeysTellOwnersTagsAndTokensApart) {
    int owner = 0, other = 0;
    ED_Void d;
    const DelegateKey t1 = d.Add([] {});
    const DelegateKey t2 = d.Add([] {});
    EXPECT_NE(t1, t2);
    d.Add(DelegateKey(&owner, 1), [] {});
    d.Add(DelegateKey(&owner, 2), [] {});
    // A bare pointer serves as a key with tag 0.
    d.Add(&other, [] {});

    EXPECT_EQ(d.RemoveAll(nullptr), 0u);          // tokens have no owner to match
    EXPECT_FALSE(d.Remove(DelegateKey(&owner)));  // tag 0 is a key of its own
    EXPECT_TRUE(d.Remove(DelegateKey(&owner, 2)));
    EXPECT_TRUE(d.Remove(t1));
    // Tag 1 is what is left of this owner's entries, so one goes.
    EXPECT_EQ(d.RemoveAll(&owner), 1u);
    EXPECT_EQ(d.Count(), 2u);  // t2 and other
    EXPECT_TRUE(d.Contains(t2));
    EXPECT_TRUE(d.Contains(DelegateKey(&other)));
}

TEST(DelegateTest, SetReplacesEveryTarget) {
    Calls calls;
    ED_Void d;
    d.Add([&] { calls.push_back("old1"); });
    d.Add([&] { calls.push_back("old2"); });
    d.Set([&] { calls.push_back("new"); });
    d.Invoke();
    EXPECT_EQ(calls, (Calls{"new"}));
}

// Changes made by a target during Invoke affect the next Invoke, never the running one.
TEST(DelegateTest, InvokeRunsTheListAsItWasWhenItBegan) {
    Calls calls;
    ED_Void d;
    // Declared ahead of the first target, which captures it by reference; its value arrives when
    // the second target is added.
    DelegateKey later;
    d.Add([&] {
        calls.push_back("remover");
        d.Remove(later);
        d.Add([&] { calls.push_back("added"); });
    });
    later = d.Add([&] { calls.push_back("later"); });

    d.Invoke();
    EXPECT_EQ(calls, (Calls{"remover", "later"}));
    calls.clear();
    d.Invoke();
    EXPECT_EQ(calls, (Calls{"remover", "added"}));  // the second "added" waits for the next call
    // The remover and two copies of "added", one from each call.
    EXPECT_EQ(d.Count(), 3u);
}

TEST(DelegateTest, TargetMayRemoveItselfOrClearTheDelegate) {
    Calls calls;
    ED_Void d;
    DelegateKey self;
    // The captured string lives in the closure; reading it after Remove would touch freed memory if the
    // running target's function were destroyed with the entry.
    auto tag = std::make_shared<std::string>("self-remover");
    self = d.Add([&, tag] {
        d.Remove(self);
        calls.push_back(*tag);
    });
    d.Add([&, tag] {
        d.Clear();
        calls.push_back(*tag + "+clear");
    });
    d.Add([&] { calls.push_back("tail"); });
    // Leaves the closures as the string's sole owners.
    tag.reset();

    // All three run although the first removes itself and the second clears the list; the emptying
    // shows afterwards.
    d.Invoke();
    EXPECT_EQ(calls, (Calls{"self-remover", "self-remover+clear", "tail"}));
    EXPECT_TRUE(d.Empty());
}

TEST(DelegateTest, NestedInvokeSeesTheCurrentList) {
    Calls calls;
    ED_Void_I d;
    d.Add([&](int depth) {
        calls.push_back("outer" + std::to_string(depth));
        // Keeps the nested call from nesting again. That call sees "inner", but the outer one,
        // begun before the Add, does not run it, so there is no "inner0".
        if (depth == 0) {
            d.Add([&](int n) { calls.push_back("inner" + std::to_string(n)); });
            d.Invoke(1);
        }
    });
    d.Invoke(0);
    EXPECT_EQ(calls, (Calls{"outer0", "outer1", "inner1"}));
}

TEST(DelegateTest, CopiesAreIndependent) {
    Calls calls;
    ED_Void a;
    a.Add([&] { calls.push_back("a"); });
    ED_Void b = a;
    b.Add([&] { calls.push_back("b"); });
    // Empties a alone: b keeps its copy of a's target and runs it first.
    a.Clear();
    b.Invoke();
    a.Invoke();
    EXPECT_EQ(calls, (Calls{"a", "b"}));
}

TEST(DelegateTest, InvokeSafeLogsAThrowingTargetAndGoesOn) {
    std::vector<std::string> errors;
    // The sink refers to errors, a local, so it must not stay installed once the test returns;
    // SetSink({}) at the end takes it out.
    Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    Calls calls;
    ED_0Param_Return<int> d;
    d.Add([&]() -> int {
        calls.push_back("1");
        return 1;
    });
    d.Add([&]() -> int { throw std::runtime_error("boom"); });
    d.Add([&]() -> int {
        calls.push_back("3");
        return 3;
    });
    // Throws after a target has returned, which shows that a throw doesn't wipe the result already
    // kept.
    d.Add([&]() -> int { throw std::logic_error("last"); });

    EXPECT_EQ(d.InvokeSafe(), 3);  // the last target that returned
    EXPECT_EQ(calls, (Calls{"1", "3"}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);

    calls.clear();
    EXPECT_THROW(d.Invoke(), std::runtime_error);  // plain Invoke stops at the first throw
    EXPECT_EQ(calls, (Calls{"1"}));
    Log::SetSink({});
}

TEST(DelegateTest, DeadEntriesAreSkippedUncountedAndDropped) {
    Calls calls;
    auto alive = std::make_shared<bool>(true);
    int checks = 0;
    ED_Void d;
    DelegateKey owner(&checks);
    d.Add([&] {
        calls.push_back("before");
        *alive = false;
    });
    // The last argument is asked whether the entry is still alive. It holds its own shared pointer
    // to the flag, so the answer stays readable whatever becomes of the owner.
    d.Add(
        owner, [&] { calls.push_back("guarded"); },
        [&, alive] {
            ++checks;
            return *alive;
        });
    d.Add([&] { calls.push_back("after"); });
    EXPECT_EQ(d.Count(), 3u);

    // The owner dies during the call, before its turn: it is not called.
    d.Invoke();
    EXPECT_EQ(calls, (Calls{"before", "after"}));
    EXPECT_EQ(d.Count(), 2u);
    EXPECT_FALSE(d.Contains(owner));

    // Dropped by the next Invoke: its check is not asked again afterwards.
    d.Invoke();
    // Taken after the Invoke that drops the entry, since Count and Contains may ask the check too.
    const int settled = checks;
    d.Invoke();
    EXPECT_EQ(checks, settled);
    EXPECT_EQ(d.RemoveAll(&checks), 0u);
}

TEST(DelegateTest, FamilyAliasesTakeTheirArguments) {
    glm::vec3 got{};
    std::string text;
    ED_Void_V3_S d;
    d.Add([&](glm::vec3 v, const std::string& s) {
        got = v;
        text = s;
    });
    // The braces work because the alias fixes the parameter type to a vector; a deduced type could
    // not take them.
    d.Invoke({1, 2, 3}, "hit");
    EXPECT_EQ(got, glm::vec3(1, 2, 3));
    EXPECT_EQ(text, "hit");

    ED_Bool_I even;
    even.Add([](int i) { return i % 2 == 0; });
    EXPECT_TRUE(even.Invoke(4));
    EXPECT_FALSE(even.Invoke(3));
}

}  // namespace
}  // namespace engine
