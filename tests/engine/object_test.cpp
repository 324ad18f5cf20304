/*
 * Drives a live engine and checks its object tree: transforms, parents, sibling order, searches,
 * activity, component hooks and destruction. Lifecycle tests attach a Recorder, which appends its
 * hooks to the fixture's journal, and mostly compare the whole journal, so a missing, doubled or
 * misplaced hook fails. Hooks tied to activity come from the call that changes it, while Start and
 * the updates wait for Frame(). The last test builds its engines by hand, because two cannot exist
 * at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine_fixture.h"

namespace freerun::engine {
namespace {

using testing::EngineTest;

// Records its hooks into a shared journal as "<name>:<hook>".
class Recorder : public Component {
 public:
  // Keeps a reference to the journal, so the vector must outlive the component, its OnDestroy
  // included.
  Recorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { journal_.push_back(name_ + ":" + hook); }
  std::vector<std::string>& journal_;
  std::string name_;
};

class ObjectTree : public EngineTest {
 protected:
  // Being a member of the derived class, it dies before the base's engine_. The base's TearDown
  // resets the engine first, so the last OnDisable and OnDestroy still find a live vector.
  std::vector<std::string> journal;
};

TEST_F(ObjectTree, WorldTransformComposesParents) {
  Object& parent = engine().CreateObject("parent");
  parent.SetLocalPosition({10, 0, 1});
  parent.SetLocalRotation(90);
  parent.SetLocalScale({2, 2});
  Object& child = engine().CreateObject("child", &parent);
  child.SetLocalPosition({1, 0, 0.5f});
  child.SetLocalRotation(45);

  const Vec3 p = child.Position();
  EXPECT_NEAR(p.x, 10, 1e-5);  // (1,0) scaled to (2,0), turned 90° to (0,2), moved by (10,0)
  EXPECT_NEAR(p.y, 2, 1e-5);
  // Depth is just added, 1 + 0.5: the scale has two components and leaves z alone.
  EXPECT_FLOAT_EQ(p.z, 1.5f);
  EXPECT_FLOAT_EQ(child.Rotation(), 135);
  EXPECT_EQ(child.LossyScale(), (Vec2{2, 2}));

  // A world position is turned back into a local one: (10,4) less the parent's (10,0) is (0,4),
  // turned by -90° is (4,0), halved by the scale is (2,0).
  child.SetPosition({10, 4, 1});
  EXPECT_NEAR(child.LocalPosition().x, 2, 1e-5);
  EXPECT_NEAR(child.LocalPosition().y, 0, 1e-5);
  const Vec3 back = child.InverseTransformPoint(child.TransformPoint({3, -1, 0}));
  EXPECT_NEAR(back.x, 3, 1e-5);
  EXPECT_NEAR(back.y, -1, 1e-5);
}

TEST_F(ObjectTree, ReparentingKeepsLocalOrWorldPositionAndRefusesCycles) {
  Object& a = engine().CreateObject("a");
  a.SetLocalPosition({5, 5, 0});
  Object& b = engine().CreateObject("b");
  b.SetLocalPosition({1, 2, 0});

  // By default the local position is kept and the world one shifts: (1,2) under a parent at (5,5)
  // lands at (6,7).
  b.SetParent(&a);
  EXPECT_EQ(b.Parent(), &a);
  EXPECT_EQ(b.Position(), (Vec3{6, 7, 0}));
  b.SetParent(nullptr, /*keepWorldPosition=*/true);
  EXPECT_EQ(b.Position(), (Vec3{6, 7, 0}));
  // With no parent, b is a root of the active scene again, beside a.
  EXPECT_EQ(engine().Scenes().ActiveScene().RootObjects().size(), 2u);

  b.SetParent(&a);
  LogCapture log;
  // b is already a's child, so this would close a loop. The call is refused with one logged error
  // and a stays a root.
  a.SetParent(&b);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(log.Errors(), 1);
}

TEST_F(ObjectTree, SiblingOrder) {
  Object& root = engine().CreateObject("root");
  for (const char* n : {"a", "b", "c"}) engine().CreateObject(n, &root);
  // Reads the children afresh at each call, so every check sees the current order.
  auto names = [&] {
    std::string s;
    for (const auto& c : root.Children()) s += c->Name();
    return s;
  };
  root.Find("a")->SetAsLastSibling();
  EXPECT_EQ(names(), "bca");
  root.Find("a")->SetSiblingIndex(0);
  EXPECT_EQ(names(), "abc");
  root.Find("b")->SetSiblingIndex(99);  // clamped
  EXPECT_EQ(names(), "acb");
  EXPECT_EQ(root.Find("c")->GetSiblingIndex(), 1);
}

TEST_F(ObjectTree, FindByPathNameAndInWorld) {
  Object& ui = engine().CreateObject("UI");
  Object& popups = engine().CreateObject("Popups", &ui);
  Object& quit = engine().CreateObject("Quit", &popups);

  EXPECT_EQ(ui.Find("Popups"), &popups);
  EXPECT_EQ(ui.Find("Popups/Quit"), &quit);
  EXPECT_EQ(ui.Find("Quit"), nullptr);  // not a direct child
  EXPECT_EQ(ui.Find("Popups/Missing"), nullptr);
  EXPECT_EQ(ui.FindDeep("Quit"), &quit);
  // A bare name is looked for at any depth in the world, unlike Find on an object, which takes
  // direct children or a path.
  EXPECT_EQ(engine().Find("Quit"), &quit);
  EXPECT_EQ(engine().Find("UI/Popups/Quit"), &quit);

  // The world search sees only active objects; the path search from an object sees all.
  popups.SetActive(false);
  EXPECT_EQ(engine().Find("Quit"), nullptr);
  EXPECT_EQ(engine().Find("UI/Popups/Quit"), nullptr);
  EXPECT_EQ(ui.Find("Popups/Quit"), &quit);

  // One match is persistent and the other lives in the active scene; a count of 2 shows that
  // FindAll covers both.
  engine().CreatePersistentObject("Keeper Visual Container");
  engine().CreateObject("Level Visual Container");
  auto containers = engine().FindAll([](const Object& o) { return o.Name().find("Visual Container") != std::string::npos; });
  EXPECT_EQ(containers.size(), 2u);
}

TEST_F(ObjectTree, ActiveInHierarchyFollowsAncestorsAndDrivesEnableHooks) {
  Object& parent = engine().CreateObject("parent");
  Object& child = engine().CreateObject("child", &parent);
  child.AddComponent<Recorder>(journal, "c");
  // Adding to an active object runs Awake and OnEnable within the call; Start is absent because no
  // frame has run.
  EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));

  journal.clear();
  parent.SetActive(false);
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  child.SetActive(false);  // already inactive in the hierarchy: no second OnDisable
  // Sets the child's own flag again, but the parent is still off, so no OnEnable comes until the
  // parent is activated.
  child.SetActive(true);
  parent.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:OnDisable", "c:OnEnable"}));

  journal.clear();
  Object& other = engine().CreateObject("other");
  other.SetActive(false);
  // The child's own flag stays true; moving under an inactive parent is enough to disable its
  // components.
  child.SetParent(&other);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:OnDisable"}));
}

TEST_F(ObjectTree, ComponentLifecycleAcrossFrames) {
  Object& o = engine().CreateObject("o");
  o.AddComponent<Recorder>(journal, "r");
  Frame();
  Frame();
  // Called between frames, so the third frame still gives the object a full Update and LateUpdate
  // before OnDisable and OnDestroy.
  o.Destroy();
  EXPECT_FALSE(o.IsDestroyed());  // deferred to the end of the frame
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate",
                                               "r:Update", "r:LateUpdate", "r:Update", "r:LateUpdate",
                                               "r:OnDisable", "r:OnDestroy"}));
  EXPECT_EQ(engine().Find("o"), nullptr);
}

TEST_F(ObjectTree, InactiveComponentStartsOnlyOnceActive) {
  Object& o = engine().CreateObject("o");
  o.SetActive(false);
  auto& r = o.AddComponent<Recorder>(journal, "r");
  // Must come before the object is activated: otherwise SetActive(true) would enable the component
  // and OnEnable would enter the journal too early.
  r.SetEnabled(false);
  o.SetActive(true);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake"}));
  // OnEnable comes now that both object and component are on; the next frame then runs Start ahead
  // of the first Update.
  r.SetEnabled(true);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

// Destroys another object from Update, immediately, while the frame is still iterating.
class Killer : public Component {
 public:
  // Holds a Ref and not a plain pointer, so that Get() gives null once the victim is gone and a
  // later Update does nothing.
  explicit Killer(Ref<Object> victim) : victim_(victim) {}
  void Update() override {
    if (Object* v = victim_.Get()) v->DestroyImmediate();
  }

 private:
  Ref<Object> victim_;
};

TEST_F(ObjectTree, DestroyImmediateDuringAFrameIsSafeAndRefsTurnEmpty) {
  // Created before the victim, so its Update comes first in the frame and the victim's child dies
  // before its own turn.
  Object& killer = engine().CreateObject("killer");
  Object& victim = engine().CreateObject("victim");
  engine().CreateObject("victim child", &victim).AddComponent<Recorder>(journal, "child");
  killer.AddComponent<Killer>(Ref<Object>(victim));
  // After the frame the plain reference victim dangles, so the outcome is checked through this Ref
  // and by name.
  Ref<Object> ref(victim);
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine().Find("victim child"), nullptr);
  // The victim's child was started this frame but its Update never ran: it died first.
  EXPECT_EQ(journal.back(), "child:OnDestroy");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "child:Update"), 0);
}

TEST_F(ObjectTree, GetComponentAndInChildren) {
  struct A : Component {};
  struct B : Component {};
  Object& root = engine().CreateObject("root");
  Object& hidden = engine().CreateObject("hidden", &root);
  auto& b = hidden.AddComponent<B>();
  auto& a = root.AddComponent<A>();
  EXPECT_EQ(root.GetComponent<A>(), &a);
  // GetComponent looks at the object itself; the B on the child is found by the InChildren form
  // alone.
  EXPECT_EQ(root.GetComponent<B>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<B>(), &b);
  hidden.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<B>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<B>(/*includeInactive=*/true), &b);
  EXPECT_EQ(engine().FindObjectOfType<A>(), &a);
  EXPECT_EQ(&a.GetObject(), &root);
}

// A plain TEST, since the engine fixture would already hold an engine and the first one built here
// would throw.
TEST(EngineLifetime, OneAtATimeAndNothingLeaksIntoTheNext) {
  {
    Engine first(std::make_unique<ManualClock>());
    EXPECT_EQ(&Engine::Current(), &first);
    EXPECT_THROW(Engine second(std::make_unique<ManualClock>()), std::logic_error);
    // Persistent objects outlast scene loads but not their engine, so the next engine must not
    // find this one either.
    first.CreatePersistentObject("survivor");
    first.CreateObject("plain");
  }
  EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
  Engine next(std::make_unique<ManualClock>());
  EXPECT_EQ(next.Find("survivor"), nullptr);
  EXPECT_EQ(next.Find("plain"), nullptr);
  EXPECT_EQ(next.Time().FrameCount(), 0u);
}

}  // namespace
}  // namespace freerun::engine
